// POSIX implementation of WinExec: starts the program directly (no shell), does not wait, and
// leaves no child behind to reap.
#include "platform/posix/kernel/win32_error_from_errno.h"
#include "platform/posix/process/command_line.h"
#include "platform/posix/process/process_overrides.h"
#include "platform/posix/process/program_start.h"
#include "platform/win32.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <string>
#include <sys/stat.h>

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

// Why the file cannot be started, before trying; 0 when it looks startable.
UINT CheckProgramFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? ResultOfMissing(path) : ResultOfError(errno);
    }
    return qaxutils::posix::IsProgramFile(path) ? 0 : ERROR_ACCESS_DENIED;
}

// The path a reading of the program stands for: `\` is a folder separator, and a name without a
// folder is found in PATH (empty when it is not there).
std::string PathOfProgram(std::string_view program) {
    std::string path(program);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path.find('/') == std::string::npos ? qaxutils::posix::FindInSearchPath(path) : path;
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
    std::vector<std::string> argv{std::move(parts.m_program)};
    argv.insert(argv.end(), parts.m_arguments.begin(), parts.m_arguments.end());
    const int error = qaxutils::posix::StartDetachedProgram(path, argv);
    return error == 0 ? kStarted : ResultOfError(error);
}
