// POSIX implementation of program starts: posix_spawn with the settings every start shares.
#include "platform/posix/process/program_start.h"

#include "platform/posix/kernel/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qaxutils::posix {
namespace {
using Clock = std::chrono::steady_clock;

// The caller's environment without the module's own key setting: the profile key is the module's
// secret, not the started program's.
std::vector<char*> EnvironmentForProgram() {
    constexpr std::string_view kKeySetting = "QAXUTILS_PROFILE_KEY=";
    std::vector<char*> environment;
    for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
        if (!std::string_view(*variable).starts_with(kKeySetting)) {
            environment.push_back(*variable);
        }
    }
    environment.push_back(nullptr);
    return environment;
}

std::vector<char*> ArgumentPointers(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const std::string& argument : argv) {
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

enum class ESession { kOwn, kCallers };

class CSpawnSettings {
public:
    // `output`, when given, becomes the program's standard output; its input and error output
    // then go to /dev/null.
    CSpawnSettings(ESession session, std::optional<int> output) {
        posix_spawn_file_actions_init(&m_actions);
        if (output) {
            posix_spawn_file_actions_addopen(&m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_adddup2(&m_actions, *output, STDOUT_FILENO);
            posix_spawn_file_actions_addopen(&m_actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        }
        // Windows hands a started program none of the caller's handles.
        posix_spawn_file_actions_addclosefrom_np(&m_actions, STDERR_FILENO + 1);
        posix_spawnattr_init(&m_attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&m_attributes, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&m_attributes, &signals);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (session == ESession::kOwn) {
            flags |= POSIX_SPAWN_SETSID;
        }
        posix_spawnattr_setflags(&m_attributes, flags);
    }
    CSpawnSettings(const CSpawnSettings&) = delete;
    CSpawnSettings& operator=(const CSpawnSettings&) = delete;
    ~CSpawnSettings() {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_actions);
    }

    // The spawn's error number, 0 on success.
    int Spawn(pid_t& started, const std::string& path, char* const* argv,
              char* const* environment) const {
        return posix_spawn(&started, path.c_str(), &m_actions, &m_attributes, argv, environment);
    }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

// Waits for this one child; its wait status, nullopt when someone else reaped it.
std::optional<int> WaitForChild(pid_t child) {
    int status = 0;
    pid_t waited = 0;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    return waited == child ? std::optional(status) : std::nullopt;
}

int RemainingMilliseconds(std::optional<Clock::time_point> end) {
    if (!end) {
        return -1;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*end - Clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
}

// Whether the child has ended (looked at, not reaped); an error means someone else reaped it.
bool HasEnded(pid_t child) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid == child;
}

// A program that closed its output may still run: waits for it until the deadline.
bool AwaitExit(pid_t child, std::optional<Clock::time_point> end) {
    while (end) {
        if (HasEnded(child)) {
            return true;
        }
        if (RemainingMilliseconds(end) == 0) {
            return false;
        }
        usleep(5000);
    }
    return true;
}

// How often the reading looks whether the program has ended.
constexpr int kEndCheckMilliseconds = 100;

// Reads the pipe until the program has ended and all it wrote is read: to the pipe's end, or,
// when a program it started holds its output open, until nothing more is waiting there. False
// when the deadline passed first.
bool ReadToEnd(int fd, std::string& output, pid_t child, std::optional<Clock::time_point> end) {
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
            ended = HasEnded(child);
            continue;
        }
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return true;
        }
        const std::size_t room = kMaxProgramOutput - std::min(output.size(), kMaxProgramOutput);
        output.append(chunk, std::min(room, static_cast<std::size_t>(got)));
    }
}

// A pipe end above the standard descriptors, so that making it the program's output can never
// be a no-op that keeps its close-on-exec flag (a caller may have closed its own stdin).
int AboveStandardDescriptors(int fd) {
    if (fd > STDERR_FILENO) {
        return fd;
    }
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    return moved;
}
} // namespace

bool IsProgramFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

std::string FindInSearchPath(const std::string& name) {
    if (name.size() > NAME_MAX) {
        return {}; // names no file in any folder
    }
    const char* searchPath = std::getenv("PATH");
    std::string_view folders = searchPath != nullptr ? searchPath : "/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t colon = std::min(folders.find(':'), folders.size());
        const std::string folder(folders.substr(0, colon));
        folders.remove_prefix(std::min(colon + 1, folders.size()));
        if (folder.starts_with('/') && IsProgramFile(folder + "/" + name)) {
            return folder + "/" + name;
        }
    }
    return {};
}

// Spawns from a short-lived intermediate child, so the program is handed to the system's
// reaper at once and the caller never has to wait for it.
int StartDetachedProgram(const std::string& path, const std::vector<std::string>& argv) {
    const CSpawnSettings settings(ESession::kOwn, std::nullopt);
    // Made before the fork: the intermediate child of a threaded caller may not allocate.
    const std::vector<char*> environment = EnvironmentForProgram();
    const std::vector<char*> arguments = ArgumentPointers(argv);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return errno;
    }
    const pid_t intermediate = fork();
    if (intermediate == 0) {
        close(report[0]);
        pid_t started = 0;
        const int error = settings.Spawn(started, path, arguments.data(), environment.data());
        (void)!write(report[1], &error, sizeof error);
        _exit(0);
    }
    close(report[1]);
    int error = intermediate < 0 ? errno : EAGAIN;
    if (intermediate > 0) {
        ssize_t got;
        do {
            got = read(report[0], &error, sizeof error);
        } while (got < 0 && errno == EINTR);
        if (got != static_cast<ssize_t>(sizeof error)) {
            error = EAGAIN;
        }
        WaitForChild(intermediate);
    }
    close(report[0]);
    return error;
}

CProgramRun RunProgramForOutput(const std::string& path, const std::vector<std::string>& argv,
                                std::optional<std::chrono::milliseconds> deadline) {
    CProgramRun run;
    // Nothing between the start and the wait may throw, or the program would be left running
    // and unwaited: the only allocation there, the output, is made first.
    run.m_output.reserve(kMaxProgramOutput);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        run.m_startError = errno;
        return run;
    }
    const CFileDescriptor reading(AboveStandardDescriptors(ends[0]));
    ends[1] = AboveStandardDescriptors(ends[1]);
    if (!reading.IsOpen() || ends[1] < 0) {
        run.m_startError = EMFILE;
        if (ends[1] >= 0) {
            close(ends[1]);
        }
        return run;
    }
    pid_t child = 0;
    {
        const CFileDescriptor writing(ends[1]);
        const CSpawnSettings settings(ESession::kCallers, writing.Get());
        run.m_startError = settings.Spawn(child, path, ArgumentPointers(argv).data(),
                                          EnvironmentForProgram().data());
    } // our end for writing is closed, so the pipe ends when the program closes its own
    if (run.m_startError != 0) {
        return run;
    }
    std::optional<Clock::time_point> end;
    if (deadline) {
        end = Clock::now() + *deadline;
    }
    if (!ReadToEnd(reading.Get(), run.m_output, child, end) || !AwaitExit(child, end)) {
        // A host that reaps its children itself may have reaped it meanwhile: its number may
        // then name another process.
        if (!HasEnded(child)) {
            kill(child, SIGKILL);
        }
        run.m_timedOut = true;
    }
    const std::optional<int> status = WaitForChild(child);
    if (status && WIFEXITED(*status) && !run.m_timedOut) {
        run.m_exitCode = WEXITSTATUS(*status);
    }
    return run;
}

} // namespace qaxutils::posix
