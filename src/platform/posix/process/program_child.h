// POSIX layer: the child side of every program start, what the child does between fork and
// exec. Internal to the program-start facility.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qaxutils::posix {

class CGroupWatcher;

// The pointer arrays that exec takes: the arguments, and the caller's environment without the
// module's key setting.
class CProgramVectors {
public:
    explicit CProgramVectors(const std::vector<std::string>& argv);
    char* const* Argv() const { return m_argv.data(); }
    char* const* Environment() const { return m_environment.data(); }

private:
    std::vector<char*> m_argv;
    std::vector<char*> m_environment;
};

// Everything the child needs, made before the fork: after it the child may not allocate.
struct CChildPlan {
    const char* m_path = nullptr;
    char* const* m_argv = nullptr;
    char* const* m_environment = nullptr;
    // Descriptors above the standard three that become the program's input, output and error
    // output; -1 keeps the caller's.
    int m_input = -1;
    int m_output = -1;
    int m_errors = -1;
    // A session of its own, behind an intermediate child so that the system reaps it; else a
    // process group of its own, killed when the starting thread ends.
    bool m_detached = false;
    // The terminal whose foreground the program's group becomes; -1 for none.
    int m_terminal = -1;
};

// Forks the child that becomes the program. The start's error number, 0 once the program runs;
// `child` is then its id (0 for a detached one, which the system reaps). `watch`, when given,
// holds the id before any signal can reach the caller, and 0 again after a failed start.
// `watcher`, given for a program of the caller's group, watches its group from before its exec.
int ForkProgram(const CChildPlan& plan, pid_t& child, volatile pid_t* watch,
                CGroupWatcher* watcher);

// Waits for this one child, reaping it: its wait status, or nullopt when another wait of the
// host's reaped it first.
std::optional<int> Reap(pid_t child) noexcept;

} // namespace qaxutils::posix
