// POSIX layer: conversions between UTF-8 (the narrow encoding here) and UTF-16.
#pragma once

#include "text/utf8_sequence.h"

#include <string>
#include <string_view>

namespace qaxutils::posix {

// Ill-formed sequences become U+FFFD, as Windows does without MB_ERR_INVALID_CHARS; wellFormed
// tells whether there were any.
std::u16string WidenUtf8(std::string_view narrow);
std::u16string WidenUtf8(std::string_view narrow, bool& wellFormed);
// Unpaired surrogates become U+FFFD.
std::string NarrowUtf16(std::u16string_view wide);
std::string NarrowUtf16(std::u16string_view wide, bool& wellFormed);

// The code units of UTF-16 bytes in the given byte order; a last odd byte is left out.
std::u16string Utf16FromBytes(std::string_view bytes, bool bigEndian);

} // namespace qaxutils::posix
