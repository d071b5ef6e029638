// POSIX layer: the one way programs are started: directly (argv, never a shell), with the
// caller's environment less the module's key setting and none of the caller's descriptors.
// WinExec starts a program and lets it go; the message box's dialog, and the tool's key command
// and editor, run a program to its end: in a process group of their own, ended with the caller.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qaxutils::posix {

// A regular file (or a link to one) that we may execute.
bool IsProgramFile(const std::string& path);

// A program named without a folder, looked up in the absolute folders of PATH only: an empty or
// relative element would name the working folder, or a folder below it. Empty when not found.
std::string FindInSearchPath(const std::string& name);

// The program a user names: a name without a folder through FindInSearchPath, a path as it
// stands. Empty when it names no program file.
std::string FindProgram(const std::string& name);

// Starts `path` with `argv` in a session of its own (it outlives its starter, and the caller's
// terminal sends it no hang-up or stop signals) and leaves it to the system's reaper: the
// caller never waits for it. The start's error number, 0 when it started.
int StartDetachedProgram(const std::string& path, const std::vector<std::string>& argv);

inline constexpr std::size_t kMaxProgramOutput = 64 * 1024;

struct CProgramStart {
    std::string m_path; // the program's file
    std::vector<std::string> m_argv;
    // When given, its standard output is a pipe that only we read, of which this many bytes are
    // kept (the rest is read and dropped, so that it never blocks on a full pipe), and its
    // standard input is /dev/null; else both are the caller's.
    std::optional<std::size_t> m_outputLimit;
    // Its error output goes to /dev/null; else it is the caller's (a key command's prompts).
    bool m_quiet = false;
    // While it runs its group is the terminal's foreground, when the caller's group is: the
    // terminal's interrupt, quit and suspend keys reach it alone, and it may read the terminal.
    bool m_handTerminal = false;
    // Past it the program's group is killed.
    std::optional<std::chrono::milliseconds> m_deadline;
    // Told the program's group while it runs and 0 once it has ended, so that a signal handler
    // of the caller's may end it (EndProgramGroup).
    volatile pid_t* m_watch = nullptr;
};

struct CProgramRun {
    // The start's error number; 0 when the program started.
    int m_startError = 0;
    // Its exit code; nullopt when a signal ended it, the deadline passed, or the host reaped it
    // first (a SIGCHLD handler of its own, or SIGCHLD ignored).
    std::optional<int> m_exitCode;
    std::optional<int> m_endingSignal;
    bool m_timedOut = false;
    std::string m_output;
};

// Starts the program in a process group of its own, killed when the caller's thread ends, and
// waits for it by its own process id (no other child of the host is reaped and the host's
// SIGCHLD disposition is left as it is). Returns once the program has ended, whatever else
// still holds its output: what is left of its group is killed then. A program stopped from the
// terminal it was handed stops the caller too, and goes on when the caller does.
CProgramRun RunProgram(const CProgramStart& start);

// Ends a group that RunProgram runs: asked (TERM) first, then made to (KILL) within 2 s, for
// one told to end may still write (an editor's recovery file). Only calls that a signal handler
// may make.
void EndProgramGroup(pid_t group) noexcept;

} // namespace qaxutils::posix
