// Control characters, by code point: those that a terminal may take, alone or as the start of a
// sequence, as a command rather than as text.
#pragma once

namespace qaxutils {

// C0 (U+0000 to U+001F), DEL (U+007F) and C1 (U+0080 to U+009F).
constexpr bool IsControlCharacter(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

} // namespace qaxutils
