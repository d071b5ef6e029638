// POSIX: the child's start by posix_spawnp, its output and its end.
#include "child_run.h"

#include "posix_file_io.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs one program to its end, optionally capturing its standard output and limiting its time, and
// reports success or one sentence about what went wrong. RunChild prepares the spawn, starts the
// child with the ending signals blocked, publishes its process id and then unblocks them. Output
// is read to its end before the child is waited for, and one deadline covers both. A child that
// overruns or whose output cannot be taken goes to EndChild, which stops and reaps it. Among the
// helpers an empty string means no problem.
extern char** environ;

namespace qaxutils {

const int kEndingSignals[4] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

namespace {

using Clock = std::chrono::steady_clock;

// RunChild uses this one set both to block the signals here and to reset them in the child.
sigset_t EndingSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kEndingSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

// The spawn's attributes and file actions, released on every path.
struct CSpawnSetup {
    posix_spawnattr_t m_attributes;
    posix_spawn_file_actions_t m_actions;
    CSpawnSetup() {
        posix_spawnattr_init(&m_attributes);
        posix_spawn_file_actions_init(&m_actions);
    }
    CSpawnSetup(const CSpawnSetup&) = delete;
    CSpawnSetup& operator=(const CSpawnSetup&) = delete;
    ~CSpawnSetup() {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
};

// Owns both descriptors; -1 marks an end that is closed or was never opened, so a run without
// captured output destroys it without effect.
struct CPipe {
    int m_ends[2] = {-1, -1};
    CPipe(const CPipe&) = delete;
    CPipe& operator=(const CPipe&) = delete;
    CPipe() = default;
    ~CPipe() {
        CloseEnd(0);
        CloseEnd(1);
    }
    void CloseEnd(int end) {
        if (m_ends[end] >= 0) {
            close(m_ends[end]);
            // Forgotten at once, because the system may reuse the number and the destructor would
            // then close somebody else's descriptor.
            m_ends[end] = -1;
        }
    }
};

// Sets the terminal's interrupt and quit aside while the child runs, and back after.
class CInterruptsAside {
public:
    explicit CInterruptsAside(bool aside) : m_aside(aside) {
        if (m_aside) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            sigaction(SIGINT, &ignore, &m_interrupt);
            sigaction(SIGQUIT, &ignore, &m_quit);
        }
    }
    CInterruptsAside(const CInterruptsAside&) = delete;
    CInterruptsAside& operator=(const CInterruptsAside&) = delete;
    ~CInterruptsAside() {
        if (m_aside) {
            sigaction(SIGINT, &m_interrupt, nullptr);
            sigaction(SIGQUIT, &m_quit, nullptr);
        }
    }

private:
    bool m_aside;
    struct sigaction m_interrupt {};
    struct sigaction m_quit {};
};

// The end of the child's time: the latest time point when it has no wait.
using CDeadline = Clock::time_point;

// Never negative, since poll takes a negative timeout as no limit. Fractions are dropped: 0.9 ms
// left counts as 0. Called only for runs that have a wait.
int MillisecondsLeft(CDeadline deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

std::string DescribeOverrun(const CChildRun& run) {
    // Needs m_wait to be set. Rounded up, so a wait of 1500 ms reads as 2 s.
    return run.m_name + " did not end within " +
           std::to_string(std::chrono::ceil<std::chrono::seconds>(*run.m_wait).count()) + " s";
}

// Reads the child's output to its end; empty, or what went wrong.
std::string TakeOutput(int from, const CChildRun& run, CDeadline deadline, std::string* output) {
    char buffer[512];
    for (;;) {
        pollfd watched{from, POLLIN, 0};
        // The time left is worked out anew on each round, so a poll cut short by a signal does not
        // start the full wait again.
        const int ready = poll(&watched, 1, run.m_wait ? MillisecondsLeft(deadline) : -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            return WithErrno("cannot read the output of " + run.m_name, errno);
        }
        if (ready == 0) {
            return DescribeOverrun(run);
        }
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return WithErrno("cannot read the output of " + run.m_name, errno);
        }
        // End of output comes when every copy of the write end is closed; a process that the child
        // left behind can delay it past the child's own end.
        if (got == 0) {
            return {};
        }
        output->append(buffer, static_cast<std::size_t>(got));
        // Exactly the limit is accepted: with 1000, 1000 bytes pass and 1001 fail. The check
        // follows the append, so the string can briefly exceed the limit by up to one buffer.
        if (output->size() > *run.m_outputLimit) {
            return run.m_name + " printed more than " + std::to_string(*run.m_outputLimit) +
                   " bytes";
        }
    }
}

// Why the ended child failed, or empty when it exited with 0.
std::string DescribeEnd(const CChildRun& run, int status, int waitError) {
    // Comes first because status says nothing when waitpid failed.
    if (waitError != 0) {
        return WithErrno("cannot wait for " + run.m_name, waitError);
    }
    if (WIFSIGNALED(status)) {
        return run.m_name + " was ended by signal " + std::to_string(WTERMSIG(status));
    }
    if (WEXITSTATUS(status) != 0) {
        return run.m_name + " exited with " + std::to_string(WEXITSTATUS(status));
    }
    return {};
}

// Waits for the child's end, within the deadline when there is one; false when it ran past it.
bool WaitForEnd(pid_t child, const CChildRun& run, CDeadline deadline, int* status, int* error) {
    constexpr timespec kPause{0, 10'000'000};
    for (;;) {
        // With a wait, this asks without blocking and pauses 10 ms between tries; without one, it
        // blocks until the child ends.
        const pid_t waited = waitpid(child, status, run.m_wait ? WNOHANG : 0);
        if (waited == child) {
            return true;
        }
        if (waited < 0 && errno != EINTR) {
            *error = errno;
            // Counts as ended, so that RunChild reports the error through DescribeEnd instead of
            // trying to end a child it cannot wait for.
            return true;
        }
        if (waited == 0) {
            if (MillisecondsLeft(deadline) == 0) {
                return false;
            }
            nanosleep(&kPause, nullptr);
        }
    }
}

} // namespace

// The child must not have been reaped yet. It gets about 2 s (200 pauses of 10 ms) to react to
// SIGTERM, then SIGKILL, and is reaped either way.
void EndChild(pid_t child) {
    kill(child, SIGTERM);
    constexpr timespec kPause{0, 10'000'000};
    for (int pause = 0; pause < 200; ++pause) {
        // Nonzero is either the reaped child or an error; in both cases there is nothing left to
        // wait for.
        if (waitpid(child, nullptr, WNOHANG) != 0) {
            return;
        }
        nanosleep(&kPause, nullptr);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

CChildOutcome RunChild(const CChildRun& run, volatile pid_t* watch) {
    CChildOutcome outcome;
    const CDeadline deadline = run.m_wait ? Clock::now() + *run.m_wait : CDeadline::max();
    CSpawnSetup setup;
    CPipe output;
    if (run.m_outputLimit) {
        // Close-on-exec keeps the pipe's own descriptors out of the started program; the copy made
        // on standard output below does not carry the flag and stays open.
        if (pipe2(output.m_ends, O_CLOEXEC) != 0) {
            outcome.m_problem = WithErrno("cannot start " + run.m_name, errno);
            return outcome;
        }
        posix_spawn_file_actions_addopen(&setup.m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&setup.m_actions, output.m_ends[1], STDOUT_FILENO);
    }
    // Blocked until the child is watched: a signal in between must not leave it running. The
    // child starts with the mask as it was and the ending signals at their default, so a signal
    // there never runs a handler of ours.
    const sigset_t ending = EndingSignalSet();
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &ending, &previous);
    posix_spawnattr_setsigdefault(&setup.m_attributes, &ending);
    posix_spawnattr_setsigmask(&setup.m_attributes, &previous);
    // Without these flags the signal set and mask stored above are ignored. The reset matters
    // because an ignored signal stays ignored across exec.
    posix_spawnattr_setflags(&setup.m_attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> argv;
    for (const std::string& word : run.m_argv) {
        // The pointers refer to the strings in run.m_argv, which must hold at least the program's
        // name: argv[0] is what gets started.
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started =
        posix_spawnp(&child, argv[0], &setup.m_actions, &setup.m_attributes, argv.data(), environ);
    if (started != 0) {
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        // posix_spawnp returns its error number, so errno is not consulted.
        outcome.m_problem = WithErrno("cannot start " + run.m_name, started);
        return outcome;
    }
    if (watch != nullptr) {
        *watch = child;
    }
    int status = 0;
    int waitError = 0;
    {
        // Set aside before the mask is restored: an interrupt that arrived while blocked is then
        // discarded instead of acting on this process.
        const CInterruptsAside aside(run.m_interruptsToChild);
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        if (run.m_outputLimit) {
            // Our own copy of the write end would keep the pipe open, and TakeOutput would never
            // see the end of output.
            output.CloseEnd(1);
            outcome.m_problem = TakeOutput(output.m_ends[0], run, deadline, &outcome.m_output);
        }
        // A problem with the output skips the wait and ends the child directly; that first problem
        // is kept as the reason.
        if (!outcome.m_problem.empty() || !WaitForEnd(child, run, deadline, &status, &waitError)) {
            EndChild(child);
            if (outcome.m_problem.empty()) {
                outcome.m_problem = DescribeOverrun(run);
            }
        }
    }
    // The child is no longer ours to signal, and its process id may be given to another process.
    if (watch != nullptr) {
        *watch = 0;
    }
    if (outcome.m_problem.empty()) {
        outcome.m_problem = DescribeEnd(run, status, waitError);
    }
    outcome.m_done = outcome.m_problem.empty();
    if (!outcome.m_done) {
        // Partial output is not handed out: a child that prints a line and exits with 1 yields an
        // empty string.
        outcome.m_output.clear();
    }
    return outcome;
}

} // namespace qaxutils
