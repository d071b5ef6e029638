// POSIX implementation of the child side: fork, the child's settings, exec, and the start's error
// number sent back through a pipe that the exec closes.
#include "platform/posix/process/program_child.h"

#include "platform/posix/kernel/file_descriptor.h"
#include "platform/posix/process/group_watcher.h"
#include "platform/posix/process/open_descriptors.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qaxutils::posix {
namespace {

[[noreturn]] void ReportAndEnd(int report, int error) {
    (void)!write(report, &error, sizeof error);
    _exit(127);
}

// Marks every descriptor above `last` to close at exec: at once where the kernel can (5.11 on),
// else one by one as /proc lists them.
bool CloseOnExecAbove(int last) {
    if (close_range(static_cast<unsigned>(last) + 1, ~0U, CLOSE_RANGE_CLOEXEC) == 0) {
        return true;
    }
    return VisitOpenDescriptors([last](int fd) {
        if (fd > last) {
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    });
}

// In the child only, every signal blocked: async-signal-safe calls alone.
[[noreturn]] void BecomeProgram(const CChildPlan& plan, pid_t parent, int report) {
    if (plan.m_detached) {
        const pid_t program = fork();
        if (program < 0) {
            ReportAndEnd(report, errno);
        }
        if (program > 0) {
            _exit(0);
        }
        if (setsid() < 0) {
            ReportAndEnd(report, errno);
        }
    } else {
        if (setpgid(0, 0) != 0) {
            ReportAndEnd(report, errno);
        }
        // The caller's thread may have ended before the request was made.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
            ReportAndEnd(report, ESRCH);
        }
        // SIGTTOU is blocked, so a group not yet in the foreground may take it.
        if (plan.m_terminal >= 0) {
            (void)tcsetpgrp(plan.m_terminal, getpid());
        }
    }
    const int streams[3] = {plan.m_input, plan.m_output, plan.m_errors};
    for (int target = 0; target < 3; ++target) {
        if (streams[target] >= 0 && dup2(streams[target], target) < 0) {
            ReportAndEnd(report, errno);
        }
    }
    // Windows hands a started program none of the caller's handles.
    if (!CloseOnExecAbove(STDERR_FILENO)) {
        ReportAndEnd(report, errno);
    }
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal) {
        sigaction(signal, &standard, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(plan.m_path, plan.m_argv, plan.m_environment);
    ReportAndEnd(report, errno);
}

} // namespace

std::optional<int> Reap(pid_t child) noexcept {
    int status = 0;
    pid_t waited = 0;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    return waited == child ? std::optional<int>(status) : std::nullopt;
}

int ForkProgram(const CChildPlan& plan, pid_t& child, volatile pid_t* watch,
                CGroupWatcher* watcher) {
    child = 0;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return errno;
    }
    CFileDescriptor reading(ends[0]);
    CFileDescriptor writing(ends[1]);
    const pid_t parent = getpid();
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    pid_t forked = fork();
    if (forked == 0) {
        BecomeProgram(plan, parent, writing.Get());
    }
    int forkError = errno;
    if (forked > 0 && watcher != nullptr) {
        // Made here too, so that the watcher may join the group before the child has made it.
        (void)setpgid(forked, forked);
        forkError = watcher->Start(forked);
        if (forkError != 0) {
            kill(forked, SIGKILL);
            Reap(forked);
            forked = -1;
        }
    }
    if (forked > 0 && !plan.m_detached) {
        child = forked;
        if (watch != nullptr) {
            *watch = forked;
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (forked < 0) {
        return forkError;
    }
    writing.Reset();
    // The pipe ends with the exec, or with the error number written before it.
    int error = 0;
    ssize_t got = 0;
    while ((got = read(reading.Get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (plan.m_detached || got != 0) {
        Reap(forked);
    }
    if (got == 0) {
        return 0;
    }
    if (watch != nullptr) {
        *watch = 0;
    }
    child = 0;
    return got == static_cast<ssize_t>(sizeof error) && error != 0 ? error : EAGAIN;
}

CProgramVectors::CProgramVectors(const std::vector<std::string>& argv) {
    for (const std::string& argument : argv) {
        m_argv.push_back(const_cast<char*>(argument.c_str()));
    }
    m_argv.push_back(nullptr);
    // The profile key is the module's secret, not the started program's.
    constexpr std::string_view kKeySetting = "QAXUTILS_PROFILE_KEY=";
    for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
        if (!std::string_view(*variable).starts_with(kKeySetting)) {
            m_environment.push_back(*variable);
        }
    }
    m_environment.push_back(nullptr);
}

} // namespace qaxutils::posix
