// POSIX: what keeps the user from writing a profile, by the file's mode and its folder's.
#include "profile_command_support.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace qaxutils {

std::string FindWriteBarrier(DWORD error, const std::string& file) {
    if (error != ERROR_ACCESS_DENIED) {
        return {};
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
