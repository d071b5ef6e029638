// POSIX implementation of WinExec: starts the program directly (no shell), does not wait, and
// leaves no child behind to reap.
#include "platform/posix/kernel/win32_error_from_errno.h"
#include "platform/posix/process/command_line.h"
#include "platform/posix/process/process_overrides.h"
#include "platform/win32.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
// The results WinExec gives: above 31 is success.
constexpr UINT kStarted = 33;
constexpr UINT kOutOfResources = 0;

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

UINT ResultOfError(int error) {
    switch (error) {
    case ENOEXEC:
    case ELIBBAD:
    case EINVAL:
        return ERROR_BAD_FORMAT;
    default:
        break;
    }
    // Of the file-system errors only these three have a WinExec result of their own.
    const DWORD mapped = qaxutils::posix::Win32ErrorFromErrno(error);
    return mapped == ERROR_FILE_NOT_FOUND || mapped == ERROR_PATH_NOT_FOUND ||
                   mapped == ERROR_ACCESS_DENIED
               ? mapped
               : kOutOfResources;
}

// A missing file in an existing folder is "file not found"; a missing folder is "path not found".
UINT ResultOfMissing(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : path.substr(0, std::max<std::size_t>(slash, 1));
    return IsFolder(folder) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// A file that may be started: a regular file (or a link to one) that we may execute.
bool IsStartable(const std::string& path, const struct stat& info) {
    return S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Why the file cannot be started, before trying; 0 when it looks startable.
UINT CheckProgramFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? ResultOfMissing(path) : ResultOfError(errno);
    }
    return IsStartable(path, info) ? 0 : ERROR_ACCESS_DENIED;
}

bool IsProgramFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && IsStartable(path, info);
}

// A program named without a folder is looked up in the absolute folders of PATH only: an empty
// or relative element would name the working folder, or a folder below it.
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

// The path a reading of the program stands for: `\` is a folder separator, and a name without a
// folder is found in PATH (empty when it is not there).
std::string PathOfProgram(std::string_view program) {
    std::string path(program);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path.find('/') == std::string::npos ? FindInSearchPath(path) : path;
}

// How Windows reads an unquoted program with blanks in it: the first reading that names a file
// is the program; folders are passed over. When none does, the first reading that names nothing
// is the program, and its failure the result. No reading longer than a path can be is tried.
qaxutils::posix::CCommandLine ChooseProgram(std::string_view commandLine, std::string& path) {
    qaxutils::posix::CProgramReadings readings(commandLine);
    std::optional<qaxutils::posix::CProgramReadings> failing;
    do {
        if (readings.Program().size() >= PATH_MAX) {
            break;
        }
        const std::string candidate = PathOfProgram(readings.Program());
        struct stat info {};
        if (candidate.empty() || stat(candidate.c_str(), &info) != 0) {
            failing = failing.value_or(readings);
        } else if (!S_ISDIR(info.st_mode)) {
            path = candidate;
            return readings.Split();
        }
    } while (readings.Next());
    const auto chosen = failing.value_or(qaxutils::posix::CProgramReadings(commandLine));
    path = PathOfProgram(chosen.Program());
    return chosen.Split();
}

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

class CSpawnSettings {
public:
    CSpawnSettings() {
        posix_spawn_file_actions_init(&m_actions);
        // Windows hands a started program none of the caller's handles.
        posix_spawn_file_actions_addclosefrom_np(&m_actions, STDERR_FILENO + 1);
        posix_spawnattr_init(&m_attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&m_attributes, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&m_attributes, &signals);
        // A session of its own, as a program started on Windows outlives its starter: the
        // caller's terminal closing or its job ending sends it no hang-up or stop signals.
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                    POSIX_SPAWN_SETSID);
    }
    CSpawnSettings(const CSpawnSettings&) = delete;
    CSpawnSettings& operator=(const CSpawnSettings&) = delete;
    ~CSpawnSettings() {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_actions);
    }

    // The spawn's error number, 0 on success.
    int Spawn(const std::string& path, char* const* argv, char* const* environment) const {
        pid_t started = 0;
        return posix_spawn(&started, path.c_str(), &m_actions, &m_attributes, argv, environment);
    }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

// Spawns from a short-lived intermediate child, so the program is handed to the system's
// reaper at once and the caller never has to wait for it.
int SpawnDetached(const std::string& path, char* const* argv) {
    const CSpawnSettings settings;
    // Made before the fork: the intermediate child of a threaded caller may not allocate.
    const std::vector<char*> environment = EnvironmentForProgram();
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return errno;
    }
    const pid_t intermediate = fork();
    if (intermediate == 0) {
        close(report[0]);
        const int error = settings.Spawn(path, argv, environment.data());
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
        while (waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    close(report[0]);
    return error;
}
} // namespace

UINT WinExec(LPCSTR commandLine, UINT showCommand) {
    (void)showCommand;
    if (auto recorded = qaxutils::posix::RecordProgramStart(commandLine)) {
        return *recorded;
    }
    if (commandLine == nullptr) {
        return ERROR_FILE_NOT_FOUND;
    }
    std::string path;
    qaxutils::posix::CCommandLine parts = ChooseProgram(commandLine, path);
    std::replace(parts.m_program.begin(), parts.m_program.end(), '\\', '/');
    if (path.empty()) {
        return ERROR_FILE_NOT_FOUND;
    }
    if (const UINT refused = CheckProgramFile(path)) {
        return refused;
    }
    std::vector<char*> argv;
    argv.push_back(parts.m_program.data());
    for (std::string& argument : parts.m_arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const int error = SpawnDetached(path, argv.data());
    return error == 0 ? kStarted : ResultOfError(error);
}
