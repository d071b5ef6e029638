// Windows: the key text from a command's output, the command line run as CreateProcess runs it,
// never through cmd.exe.
#include "command_failure.h"
#include "key_command_output.h"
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
    start.m_outputLimit = kKeyCommandOutputLimit;
    start.m_deadline = static_cast<DWORD>(wait.count());
    return TakeKeyCommandText(name, RunWindowsProgram(name, command, start));
}

} // namespace qaxutils
