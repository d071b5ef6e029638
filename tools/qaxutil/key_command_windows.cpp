// Windows: the key text from a command's output, the command line run as CreateProcess runs it,
// never through cmd.exe.
#include "command_failure.h"
#include "profile_key_source.h"
#include "windows_user_program.h"

namespace qaxutils {

std::string RunKeyCommand(const std::string& command, std::chrono::milliseconds wait) {
    const std::string program = ReadProgramWord(command);
    if (program.empty()) {
        Fail("the key command is empty", EExitCode::Usage);
    }
    const std::string name = "the key command '" + program + "'";
    CWindowsProgramStart start;
    // One byte past the longest line tells a line that is too long; what follows the first
    // line is read and dropped.
    start.m_outputLimit = kMaxKeyLineBytes + 1;
    start.m_deadline = static_cast<DWORD>(wait.count());
    CUserProgramRun run = RunWindowsProgram(name, command, start);
    if (!run.m_done) {
        Fail(run.m_problem, EExitCode::Usage);
    }
    CKeyTextRead line = TakeKeyLine(std::move(run.m_output), "the output of " + name);
    if (!line.m_keyText) {
        Fail(line.m_failure, EExitCode::Usage);
    }
    return std::move(*line.m_keyText);
}

} // namespace qaxutils
