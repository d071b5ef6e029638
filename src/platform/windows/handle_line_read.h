// Windows: the first line from an open handle, a file on disk read from where it stands or a pipe
// waited for within the wait; nothing past the line feed is taken.
#pragma once

#include "platform/first_line_read.h"

#include <windows.h>

namespace qaxutils {

CFirstLineRead ReadHandleLine(HANDLE from, std::uint64_t maxBytes, std::chrono::milliseconds wait);

} // namespace qaxutils
