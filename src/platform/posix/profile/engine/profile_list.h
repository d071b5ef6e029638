// POSIX: copying a list of zero-terminated texts into a caller's buffer by the Windows size rule.
#pragma once

#include "platform/posix/win32_types.h"

#include <string_view>

namespace qaxutils::profile_engine {

// Where Windows fills the list of section names differently from the other lists.
enum class ListKind {
    // Section lines and key names: an empty list is two zeros; a list that just fits is whole.
    kEntries,
    // Section names: an empty list is one zero, and a list that fills the buffer exactly counts as
    // cut (its bytes are all there, the result is size - 2).
    kSectionNames,
};

// items: each text followed by its zero byte. Places the list and one closing zero and returns
// the bytes placed without that closing zero. A buffer too small gets the list cut at size - 2
// bytes and two zeros, and the result is exactly size - 2. Size 0 leaves the buffer alone, size 1
// gets one zero; both return 0.
DWORD CopyListToBuffer(std::string_view items, LPSTR buffer, DWORD size, ListKind kind);

} // namespace qaxutils::profile_engine
