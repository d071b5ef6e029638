// POSIX: a key file is exposed when its mode gives its group or others any access.
#include "profile_key_source.h"

#include <cstdio>
#include <sys/stat.h>

namespace qaxutils {

std::string FindKeyFileExposure(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || (status.st_mode & 077) == 0) {
        return {};
    }
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    return std::string("its mode ") + mode + " gives others than its owner access";
}

} // namespace qaxutils
