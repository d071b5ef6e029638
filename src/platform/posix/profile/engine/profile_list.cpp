// POSIX: the double-zero-terminated lists of the private-profile operations.
#include "platform/posix/profile/engine/profile_list.h"

#include <cstring>

namespace qaxutils::profile_engine {

DWORD CopyListToBuffer(std::string_view items, LPSTR buffer, DWORD size, ListKind kind) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    const bool isNames = kind == ListKind::kSectionNames;
    if (items.size() + (isNames ? 2 : 1) <= size) {
        std::memcpy(buffer, items.data(), items.size());
        buffer[items.size()] = '\0';
        if (items.empty() && !isNames) {
            buffer[1] = '\0';
        }
        return static_cast<DWORD>(items.size());
    }
    std::memcpy(buffer, items.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

} // namespace qaxutils::profile_engine
