#include "profile/names/ansi_text_search.h"

#include <cstring>

namespace qaxutils {

LPCSTR FindAnsiText(LPCSTR text, LPCSTR pattern) {
    if (*pattern == '\0') {
        return text;
    }
    const std::size_t patternLength = std::strlen(pattern);
    for (LPCSTR at = text; *at != '\0';) {
        // The first byte decides most places cheaply; only those are compared whole.
        if (*at == *pattern && std::strncmp(at, pattern, patternLength) == 0) {
            return at;
        }
        // No code page has a lead byte below 0x80: ASCII, most of any name, needs no asking.
        const auto byte = static_cast<BYTE>(*at);
        const bool doubleByte = byte >= 0x80 && IsDBCSLeadByte(byte) && at[1] != '\0';
        at += doubleByte ? 2 : 1;
    }
    return nullptr;
}

} // namespace qaxutils
