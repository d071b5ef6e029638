// POSIX: what keeps the user from writing a profile, by the file's mode and its folder's.
#include "profile_command_support.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace qaxutils {

namespace {

// The writers' lock file of the profile, beside a link's target.
std::filesystem::path FindLockPath(const std::string& file) {
    std::error_code error;
    std::filesystem::path target = std::filesystem::canonical(file, error);
    if (error) {
        target = file;
    }
    return target.parent_path() / ("." + target.filename().string() + ".lock");
}

// The lock file when it is another user's: one planted in a sticky folder, which this user may
// neither lock nor replace.
std::string FindForeignLock(const std::string& file) {
    const std::filesystem::path lock = FindLockPath(file);
    struct stat status {};
    if (lstat(lock.c_str(), &status) != 0 || status.st_uid == geteuid()) {
        return {};
    }
    return "its lock file " + lock.string() + " is another user's (" +
           std::to_string(status.st_uid) + "), which this user may not replace in its folder";
}

// A folder where the lock file stands, which no writer can open to lock.
std::string FindLockFolder(const std::string& file) {
    const std::filesystem::path lock = FindLockPath(file);
    struct stat status {};
    if (lstat(lock.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return {};
    }
    return "its lock file " + lock.string() + " is a folder, which no writer can lock";
}

} // namespace

std::string FindWriteBarrier(DWORD error, const std::string& file) {
    if (error == ERROR_SHARING_VIOLATION) {
        return FindForeignLock(file);
    }
    if (error != ERROR_ACCESS_DENIED) {
        return {};
    }
    if (std::string lockFolder = FindLockFolder(file); !lockFolder.empty()) {
        return lockFolder;
    }
    struct stat status {};
    if (stat(file.c_str(), &status) == 0) {
        if ((status.st_mode & 0222) == 0) {
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
            return std::string("it is read-only (mode ") + mode + ")";
        }
        if (access(file.c_str(), W_OK) != 0) {
            return "this user may not write it";
        }
    }
    std::string folder = std::filesystem::path(file).parent_path().string();
    folder = folder.empty() ? "." : folder;
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        return "its folder " + folder +
               " may not be written, and the file is replaced through a new file there";
    }
    return {};
}

} // namespace qaxutils
