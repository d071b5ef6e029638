// POSIX: the key text from a command's output, the command run as its words say, without a shell.
#include "command_failure.h"
#include "command_words.h"
#include "profile_key_source.h"
#include "user_program.h"

namespace qaxutils {

std::string RunKeyCommand(const std::string& command, std::chrono::milliseconds wait) {
    std::optional<std::vector<std::string>> words = SplitCommandWords(command);
    if (!words) {
        Fail("the key command '" + command + "' has a quote that is not closed", EExitCode::Usage);
    }
    if (words->empty()) {
        Fail("the key command is empty", EExitCode::Usage);
    }
    const std::string name = "the key command '" + words->front() + "'";
    posix::CProgramStart start;
    // One byte past the longest line tells a line that is too long; what follows the first
    // line is read and dropped.
    start.m_outputLimit = kMaxKeyLineBytes + 1;
    // Its prompts (a passphrase's) go to the terminal, which it may read.
    start.m_handTerminal = true;
    start.m_deadline = wait;
    CUserProgramRun run = RunUserProgram(name, *words, start);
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
