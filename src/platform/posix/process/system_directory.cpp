// POSIX implementation of GetSystemDirectoryA: the folder named by QAXUTILS_SYSTEM_DIR.
#include "platform/posix/process/process_overrides.h"
#include "platform/win32.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Where the system's own programs (msiexec.exe among them) would be when nothing is set.
constexpr const char* kDefaultSystemDirectory = QAXUTILS_DEFAULT_SYSTEM_DIR;

std::string SystemDirectory() {
    if (auto folder = qaxutils::posix::SystemDirectoryOverride()) {
        return *folder;
    }
    const char* setting = std::getenv("QAXUTILS_SYSTEM_DIR");
    return setting != nullptr && *setting != '\0' ? setting : kDefaultSystemDirectory;
}
} // namespace

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) {
    std::string folder = SystemDirectory();
    // Answered without a trailing separator, as Windows does (a root folder stays "/").
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
        folder.pop_back();
    }
    // Too small: nothing is written and the answer is the size needed with the terminator.
    if (buffer == nullptr || folder.size() >= size) {
        return static_cast<UINT>(folder.size() + 1);
    }
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<UINT>(folder.size());
}
