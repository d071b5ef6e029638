// POSIX: running another program as the tool's child, as its argument vector says: never through
// a shell of ours. The editor of `edit` and the key command of --key-command run here.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qaxutils {

struct CChildRun {
    std::vector<std::string> m_argv; // the program, found through PATH, and its arguments
    std::string m_name;              // for messages: "the editor 'vi'"
    // While it runs, interrupts from the terminal go to the child alone, which decides what they
    // mean.
    bool m_interruptsToChild = false;
    // Its standard output is taken, at most this many bytes, and its standard input is
    // /dev/null; else both are the tool's.
    std::optional<std::size_t> m_outputLimit;
    // It is ended when it runs longer; else it is waited for as long as it runs.
    std::optional<std::chrono::milliseconds> m_wait;
};

struct CChildOutcome {
    bool m_done = false; // exited with 0
    std::string m_problem;
    std::string m_output;
};

// Runs the child to its end. The ending signals (hangup, interrupt, quit, terminate) keep their
// default in the child. watch, when given, is told the child's id while it runs and 0 once it has
// ended, so that a signal handler may end it.
CChildOutcome RunChild(const CChildRun& run, volatile pid_t* watch = nullptr);

// Ends the child, asked first and then made to within a bound: one told to end may still write
// (an editor's recovery file). Only calls that a signal handler may make.
void EndChild(pid_t child);

// The ending signals, which a handler of the tool's may catch.
extern const int kEndingSignals[4];

} // namespace qaxutils
