// UTF-8 sequences as the narrow encoding takes them: shortest forms of scalar values only.
#pragma once

#include <cstddef>
#include <string_view>

namespace qaxutils {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes one well-formed sequence at `at` and steps over it, or steps over one byte, clears
// wellFormed and answers U+FFFD. Overlong forms, surrogates and values beyond U+10FFFF are not
// well-formed.
inline char32_t DecodeUtf8(std::string_view text, std::size_t& at, bool& wellFormed) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    std::size_t trailCount = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailCount = 1, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailCount = 2, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailCount = 3, code = lead & 0x07, minimum = 0x10000;
    } else {
        wellFormed = false;
        return kReplacementCharacter;
    }
    const std::size_t start = at;
    for (std::size_t i = 0; i < trailCount; ++i) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            at = start;
            wellFormed = false;
            return kReplacementCharacter;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        at = start;
        wellFormed = false;
        return kReplacementCharacter;
    }
    return code;
}

} // namespace qaxutils
