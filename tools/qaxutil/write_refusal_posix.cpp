// POSIX: why a write of a profile was refused, from the layer's last error and what the file
// and its folder allow.
#include "profile_command_support.h"
#include "status/status_form.h"
#include "status_text.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace qaxutils {

namespace {
std::string DescribeAccessRefusal(const std::string& file) {
    struct stat status {};
    if (stat(file.c_str(), &status) == 0) {
        if ((status.st_mode & 0222) == 0) {
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
            return file + " is read-only (mode " + mode + ")";
        }
        if (access(file.c_str(), W_OK) != 0) {
            return "you may not write " + file;
        }
    }
    std::string folder = std::filesystem::path(file).parent_path().string();
    folder = folder.empty() ? "." : folder;
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        return "the folder " + folder + " may not be written, and the profile is replaced " +
               "through a new file there";
    }
    return "access to " + file + " is denied";
}
} // namespace

std::string DescribeWriteRefusal(const std::string& file) {
    const DWORD error = GetLastError();
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return DescribeAccessRefusal(file);
    case ERROR_SHARING_VIOLATION:
        return "another writer held the writers' lock of " + file + " for the whole wait";
    case ERROR_NOT_SUPPORTED:
        return file + " has other hard links, from which a replace of the file would part it";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return "memory ran out";
    case ERROR_DISK_FULL:
        return "the disk is full";
    default:
        return "the status " + DescribeStatus(StatusFromWin32Error(static_cast<LONG>(error)));
    }
}

} // namespace qaxutils
