#include "profile/ansi_text_search.h"

#include <cstring>

LPCSTR FindAnsiText(LPCSTR text, LPCSTR pattern) {
    const std::size_t patternLength = std::strlen(pattern);
    for (LPCSTR at = text; *at != '\0';) {
        if (std::strncmp(at, pattern, patternLength) == 0) {
            return at;
        }
        const bool doubleByte = IsDBCSLeadByte(static_cast<BYTE>(*at)) && at[1] != '\0';
        at += doubleByte ? 2 : 1;
    }
    return patternLength == 0 ? text : nullptr;
}
