// POSIX implementation of running a program to its end: its streams, the terminal handed over
// and taken back, its output read, its end awaited within the deadline, and its group ended.
#include "platform/posix/kernel/file_descriptor.h"
#include "platform/posix/process/group_watcher.h"
#include "platform/posix/process/program_child.h"
#include "platform/posix/process/program_start.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace qaxutils::posix {
namespace {
using Clock = std::chrono::steady_clock;
using CEnd = std::optional<Clock::time_point>;

int RemainingMilliseconds(CEnd end) {
    if (!end) {
        return -1;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*end - Clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
}

// A descriptor above the standard three, so that making it one of the program's can never be a
// no-op that keeps its close-on-exec flag (a caller may have closed its own stdin).
int AboveStandardDescriptors(int fd) {
    if (fd < 0 || fd > STDERR_FILENO) {
        return fd;
    }
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    return moved;
}

int OpenNull(int flags) {
    return AboveStandardDescriptors(open("/dev/null", flags | O_CLOEXEC));
}

// Gives the terminal's foreground to a group while SIGTTOU, which a background caller would
// get, is held.
void GiveTerminal(int terminal, pid_t group) {
    sigset_t ttou;
    sigset_t previous;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    pthread_sigmask(SIG_BLOCK, &ttou, &previous);
    (void)tcsetpgrp(terminal, group);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// The controlling terminal when the caller's group is in its foreground, to hand over.
int ForegroundTerminal() {
    const int terminal = AboveStandardDescriptors(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (terminal >= 0 && tcgetpgrp(terminal) != getpgrp()) {
        close(terminal);
        return -1;
    }
    return terminal;
}

// A program stopped from the terminal (its suspend key) stops the caller too, as a shell's job
// is stopped; once the caller goes on, so does the program, with the terminal again.
void FollowStop(pid_t group, int terminal) {
    GiveTerminal(terminal, getpgrp());
    raise(SIGTSTP);
    GiveTerminal(terminal, group);
    kill(-group, SIGCONT);
}

enum class EState { kRunning, kEnded, kReapedElsewhere };

// Looks whether the program has ended, without reaping it; `block` waits until it has.
EState LookAtProgram(pid_t child, int terminal, bool block) {
    while (true) {
        siginfo_t info{};
        const int flags =
            WEXITED | WNOWAIT | (terminal >= 0 ? WSTOPPED : 0) | (block ? 0 : WNOHANG);
        if (waitid(P_PID, static_cast<id_t>(child), &info, flags) != 0) {
            if (errno == EINTR) {
                continue;
            }
            return EState::kReapedElsewhere;
        }
        if (info.si_pid != child) {
            return EState::kRunning;
        }
        if (info.si_code != CLD_STOPPED) {
            return EState::kEnded;
        }
        waitid(P_PID, static_cast<id_t>(child), &info, WSTOPPED | WNOHANG);
        FollowStop(child, terminal);
    }
}

// How often the reading looks whether the program has ended.
constexpr int kEndCheckMilliseconds = 100;

// Reads the pipe until the program has ended and all it wrote is read: to the pipe's end, or,
// when a program it started holds its output open, until nothing more is waiting there. False
// when the deadline passed first.
bool ReadToEnd(int fd, std::string& output, std::size_t limit, pid_t child, int terminal,
               CEnd end) {
    char chunk[4096];
    bool ended = false;
    while (true) {
        const int left = RemainingMilliseconds(end);
        pollfd ready{fd, POLLIN, 0};
        const int polled = poll(&ready, 1,
                                ended                                      ? 0
                                : left < 0 || left > kEndCheckMilliseconds ? kEndCheckMilliseconds
                                                                           : left);
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled == 0) {
            if (ended) {
                return true;
            }
            if (left == 0) {
                return false;
            }
            ended = LookAtProgram(child, terminal, false) != EState::kRunning;
            continue;
        }
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return true;
        }
        const std::size_t room = limit - std::min(output.size(), limit);
        output.append(chunk, std::min(room, static_cast<std::size_t>(got)));
    }
}

// Waits for the program's end until the deadline; its state then.
EState AwaitEnd(pid_t child, int terminal, CEnd end) {
    constexpr timespec kPause{0, 5'000'000};
    while (true) {
        const EState state = LookAtProgram(child, terminal, !end);
        if (state != EState::kRunning || RemainingMilliseconds(end) == 0) {
            return state;
        }
        nanosleep(&kPause, nullptr);
    }
}

// The program's streams, open while it starts.
struct CStreams {
    CFileDescriptor m_input;
    CFileDescriptor m_reading;
    CFileDescriptor m_writing;
    CFileDescriptor m_errors;
    CFileDescriptor m_terminal;

    // The start's error number, 0 when all are open.
    int Open(const CProgramStart& start) {
        if (start.m_outputLimit) {
            int ends[2];
            if (pipe2(ends, O_CLOEXEC) != 0) {
                return errno;
            }
            m_reading.Reset(AboveStandardDescriptors(ends[0]));
            m_writing.Reset(AboveStandardDescriptors(ends[1]));
            m_input.Reset(OpenNull(O_RDONLY));
            if (!m_reading.IsOpen() || !m_writing.IsOpen() || !m_input.IsOpen()) {
                return EMFILE;
            }
        }
        if (start.m_quiet) {
            m_errors.Reset(OpenNull(O_WRONLY));
            if (!m_errors.IsOpen()) {
                return EMFILE;
            }
        }
        if (start.m_handTerminal) {
            m_terminal.Reset(ForegroundTerminal());
        }
        return 0;
    }
};
} // namespace

CProgramRun RunProgram(const CProgramStart& start) {
    CProgramRun run;
    // Nothing between the start and the wait may throw, or the program would be left running
    // and unwaited: the only allocation there, the output, is made first.
    run.m_output.reserve(start.m_outputLimit.value_or(0));
    CStreams streams;
    if ((run.m_startError = streams.Open(start)) != 0) {
        return run;
    }
    const CProgramVectors vectors(start.m_argv);
    CChildPlan plan;
    plan.m_path = start.m_path.c_str();
    plan.m_argv = vectors.Argv();
    plan.m_environment = vectors.Environment();
    plan.m_input = streams.m_input.Get();
    plan.m_output = streams.m_writing.Get();
    plan.m_errors = streams.m_errors.Get();
    plan.m_terminal = streams.m_terminal.Get();
    pid_t child = 0;
    CGroupWatcher watcher;
    run.m_startError = ForkProgram(plan, child, start.m_watch, &watcher);
    // Our end for writing is closed, so the pipe ends when the program closes its own.
    streams.m_writing.Reset();
    if (run.m_startError != 0) {
        return run;
    }
    const int terminal = streams.m_terminal.Get();
    CEnd end;
    if (start.m_deadline) {
        end = Clock::now() + *start.m_deadline;
    }
    EState state = EState::kRunning;
    if (!start.m_outputLimit || ReadToEnd(streams.m_reading.Get(), run.m_output,
                                          *start.m_outputLimit, child, terminal, end)) {
        state = AwaitEnd(child, terminal, end);
    }
    // A host that reaps its children itself may have reaped it: its number may then name
    // another process, and its group no longer be its.
    if (state != EState::kReapedElsewhere) {
        // What is left of the group (a program it started and left behind) ends with it.
        kill(-child, SIGKILL);
    }
    const std::optional<int> status = Reap(child);
    watcher.End();
    if (start.m_watch != nullptr) {
        *start.m_watch = 0;
    }
    if (terminal >= 0) {
        GiveTerminal(terminal, getpgrp());
    }
    run.m_timedOut = state == EState::kRunning;
    if (status && !run.m_timedOut) {
        if (WIFEXITED(*status)) {
            run.m_exitCode = WEXITSTATUS(*status);
        } else if (WIFSIGNALED(*status)) {
            run.m_endingSignal = WTERMSIG(*status);
        }
    }
    return run;
}

void EndProgramGroup(pid_t group) noexcept {
    if (group <= 0) {
        return;
    }
    kill(-group, SIGTERM);
    kill(-group, SIGCONT); // a stopped program could not end
    constexpr timespec kPause{0, 10'000'000};
    for (int pause = 0; pause < 200; ++pause) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(group), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
            info.si_pid == group) {
            break;
        }
        nanosleep(&kPause, nullptr);
    }
    kill(-group, SIGKILL);
    Reap(group);
}

} // namespace qaxutils::posix
