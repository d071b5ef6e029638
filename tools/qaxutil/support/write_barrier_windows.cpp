// Windows: the read-only attribute, and another program that holds the file open, by the
// system's last error; access lists are not looked into.
#include "profile_command_support.h"

namespace qaxutils {

std::string FindWriteBarrier(DWORD error, const std::string& file) {
    if (error == ERROR_SHARING_VIOLATION) {
        return "another program has it open and does not share it for writing";
    }
    const DWORD attributes = GetFileAttributesA(file.c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return "it is read-only (the read-only attribute is set)";
    }
    return {};
}

} // namespace qaxutils
