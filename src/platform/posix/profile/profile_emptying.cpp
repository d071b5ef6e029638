// POSIX: a profile emptied of its sections in one edit, so that a whole replace costs one pass
// over the text rather than an index built again for every section removed.
#include "platform/profile_emptying.h"

#include "platform/posix/kernel/win32_boundary.h"
#include "platform/posix/profile/engine/profile_update.h"

namespace qaxutils {

BOOL RemoveEveryProfileSection(const char* path) {
    return posix::RunWin32Operation(
        [&]() -> BOOL {
            return profile_engine::UpdateProfile(path, [](profile_engine::CProfileText& text) {
                return text.RemoveNamedSections();
            });
        },
        [](int) -> BOOL { return FALSE; });
}

} // namespace qaxutils
