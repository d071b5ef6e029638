// POSIX: the key text from a command's output, the command run as its words say, without a shell.
#include "command_failure.h"
#include "command_words.h"
#include "key_command_output.h"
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
    start.m_outputLimit = kKeyCommandOutputLimit;
    // Its prompts (a passphrase's) go to the terminal, which it may read.
    start.m_handTerminal = true;
    start.m_deadline = wait;
    return TakeKeyCommandText(name, RunUserProgram(name, *words, start));
}

} // namespace qaxutils
