// POSIX: the key text from a command's output, the command run as its words say, without a shell.
#include "child_run.h"
#include "command_failure.h"
#include "profile_key_source.h"

namespace qaxutils {

namespace {

// Splits the command into words as a shell splits plain words and quotes: blanks between words,
// '...' taken as it stands, "..." with \" and \\ inside, \ before any other character. Nothing
// is expanded. False on a quote that is not closed.
bool SplitCommandWords(const std::string& command, std::vector<std::string>* words) {
    std::string word;
    bool inWord = false;
    for (std::size_t at = 0; at < command.size(); ++at) {
        const char c = command[at];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) {
                words->push_back(std::move(word));
                word.clear();
                inWord = false;
            }
            continue;
        }
        inWord = true;
        if (c == '\'' || c == '"') {
            for (++at; at < command.size() && command[at] != c; ++at) {
                if (c == '"' && command[at] == '\\' && at + 1 < command.size() &&
                    (command[at + 1] == '"' || command[at + 1] == '\\')) {
                    ++at;
                }
                word += command[at];
            }
            if (at == command.size()) {
                return false;
            }
        } else if (c == '\\' && at + 1 < command.size()) {
            word += command[++at];
        } else {
            word += c;
        }
    }
    if (inWord) {
        words->push_back(std::move(word));
    }
    return true;
}

} // namespace

std::string RunKeyCommand(const std::string& command, std::chrono::milliseconds wait) {
    std::vector<std::string> words;
    if (!SplitCommandWords(command, &words)) {
        Fail("the key command '" + command + "' has a quote that is not closed", EExitCode::Usage);
    }
    if (words.empty()) {
        Fail("the key command is empty", EExitCode::Usage);
    }
    CChildRun run;
    run.m_name = "the key command '" + words.front() + "'";
    run.m_argv = std::move(words);
    run.m_outputLimit = kMaxKeyLineBytes;
    run.m_wait = wait;
    CChildOutcome outcome = RunChild(run);
    if (!outcome.m_done) {
        Fail(outcome.m_problem, EExitCode::Usage);
    }
    CKeyTextRead line = TakeKeyLine(std::move(outcome.m_output), "the output of " + run.m_name);
    if (!line.m_keyText) {
        Fail(line.m_failure, EExitCode::Usage);
    }
    return std::move(*line.m_keyText);
}

} // namespace qaxutils
