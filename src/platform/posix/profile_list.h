// POSIX: copying a list of zero-terminated texts into a caller's buffer by the Windows size rule.
#pragma once

#include "platform/posix/win32_types.h"

#include <string_view>

namespace qaxutils::posix {

// items: each text followed by its zero byte. Places the list and one closing zero and returns
// the bytes placed without that closing zero. A buffer too small gets the list cut at size - 2
// bytes and two zeros, and the result is exactly size - 2. Size 0 leaves the buffer alone, size 1
// gets one zero; both return 0. An empty list is written as two zeros when they fit.
DWORD CopyListToBuffer(std::string_view items, LPSTR buffer, DWORD size);

} // namespace qaxutils::posix
