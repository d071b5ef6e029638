// Windows: a profile emptied of its sections by the system's own removal of each.
#include "platform/profile_emptying.h"

#include "platform/profile_file_view.h"

#include <string>

namespace qaxutils {

BOOL RemoveEveryProfileSection(const char* path) {
    CProfileFileView view(path);
    if (!view.Read()) {
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
    }
    for (std::size_t section = 0; section < view.SectionCount(); ++section) {
        const std::string name(view.SectionName(section));
        if (!WritePrivateProfileStringA(name.c_str(), nullptr, nullptr, path)) {
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace qaxutils
