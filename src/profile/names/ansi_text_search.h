// Searching texts of the ANSI code page character by character.
#pragma once

#include "platform/win32.h"

namespace qaxutils {

// The first place in the terminated text where pattern starts at a character boundary, so the
// trail byte of a double-byte character never starts a match; null when there is none.
LPCSTR FindAnsiText(LPCSTR text, LPCSTR pattern);

} // namespace qaxutils
