// POSIX layer: the one way programs are started: directly (argv, never a shell), with the
// caller's environment less the module's key setting and none of the caller's descriptors.
// WinExec starts a program and lets it go; the message box starts a dialog program, reads what
// it writes and waits for it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace qaxutils::posix {

// A regular file (or a link to one) that we may execute.
bool IsProgramFile(const std::string& path);

// A program named without a folder, looked up in the absolute folders of PATH only: an empty or
// relative element would name the working folder, or a folder below it. Empty when not found.
std::string FindInSearchPath(const std::string& name);

// Starts `path` with `argv` in a session of its own (it outlives its starter, and the caller's
// terminal sends it no hang-up or stop signals) and leaves it to the system's reaper: the
// caller never waits for it. The start's error number, 0 when it started.
int StartDetachedProgram(const std::string& path, const std::vector<std::string>& argv);

struct CProgramRun {
    // The start's error number; 0 when the program started.
    int m_startError = 0;
    // Its exit code; nullopt when a signal ended it, the deadline passed, or the host reaped it
    // first (a SIGCHLD handler of its own, or SIGCHLD ignored).
    std::optional<int> m_exitCode;
    bool m_timedOut = false;
    // What it wrote to its standard output (at most kMaxProgramOutput bytes; more is read and
    // dropped, so that the program never blocks on a full pipe).
    std::string m_output;
};

inline constexpr std::size_t kMaxProgramOutput = 64 * 1024;

// Starts `path` with `argv` in the caller's process group (the terminal's interrupt ends both),
// its input and error output on /dev/null, its output on a pipe that only we read, and waits for
// it by its own process id: no other child of the host is reaped and the host's SIGCHLD
// disposition is left as it is. Past `deadline`, when given, the program is killed.
CProgramRun RunProgramForOutput(const std::string& path, const std::vector<std::string>& argv,
                                std::optional<std::chrono::milliseconds> deadline = std::nullopt);

} // namespace qaxutils::posix
