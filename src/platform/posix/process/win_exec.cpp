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
#include <string>
#include <sys/stat.h>

namespace {
// The results WinExec gives: above 31 is success.
constexpr UINT kStarted = 33;
constexpr UINT kOutOfResources = 0;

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

// Why the file cannot be started, before trying; 0 when it looks startable. Whatever is missing
// on the way to it, Windows reports the file as not found.
UINT CheckProgramFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? ERROR_FILE_NOT_FOUND : ResultOfError(errno);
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

// A reading of an unquoted program that names a file to start, one that is no folder.
bool NamesAFile(std::string_view program, std::string& path) {
    path = PathOfProgram(program);
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// Which file the command line starts and how it is split, or the result when none: a quoted
// program is the quoted text; an unquoted one is the first of its readings that names a file, as
// Windows reads it.
UINT ChooseProgram(std::string_view commandLine, std::string& path,
                   qaxutils::posix::CCommandLine& parts) {
    qaxutils::posix::CProgramReadings readings(commandLine);
    if (!readings.NamesAProgram()) {
        return ERROR_FILE_NOT_FOUND;
    }
    if (readings.IsQuoted()) {
        // An empty name is refused by the system's loader, not searched for.
        if (readings.Program().empty()) {
            return ERROR_BAD_FORMAT;
        }
        path = PathOfProgram(readings.Program());
        parts = readings.Split();
        return path.empty() ? ERROR_FILE_NOT_FOUND : CheckProgramFile(path);
    }
    do {
        // No Windows file name holds a quote, and none is longer than a path can be; every
        // longer reading would be the same.
        if (readings.Program().size() >= PATH_MAX ||
            readings.Program().find('"') != std::string_view::npos) {
            break;
        }
        if (NamesAFile(readings.Program(), path)) {
            parts = readings.Split();
            return CheckProgramFile(path);
        }
    } while (readings.Next());
    return ERROR_FILE_NOT_FOUND;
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
    qaxutils::posix::CCommandLine parts;
    if (const UINT refused = ChooseProgram(commandLine, path, parts)) {
        return refused;
    }
    std::replace(parts.m_program.begin(), parts.m_program.end(), '\\', '/');
    std::vector<std::string> argv{std::move(parts.m_program)};
    argv.insert(argv.end(), parts.m_arguments.begin(), parts.m_arguments.end());
    const int error = qaxutils::posix::StartDetachedProgram(path, argv);
    return error == 0 ? kStarted : ResultOfError(error);
}
