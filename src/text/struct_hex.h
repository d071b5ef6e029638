// The text form of a private-profile struct value: two hex digits a byte, then the low 8 bits of
// the bytes' sum as two more. One decoding for the platform's struct read and for the listing,
// which takes values from the lines it already holds; one encoding for the platform's struct
// write and for the tool's whole writes, which build the lines themselves.
#pragma once

#include "text/hex_digits.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace qaxutils {

// Whether the text holds exactly 2 * count + 2 digits (either case) with a matching checksum;
// the bytes go to destination as they are read, where it is not null: one pass, for working
// room that may hold anything after a failure.
inline bool ReadStructHex(std::string_view text, unsigned char* destination,
                          std::size_t count) noexcept {
    if (count > (text.size() / 2) || text.size() != 2 * count + 2) {
        return false;
    }
    unsigned sum = 0;
    int failed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int value = HexPairValue(text[2 * i], text[2 * i + 1]);
        failed |= value;
        sum += static_cast<unsigned>(value);
        if (destination != nullptr) {
            destination[i] = static_cast<unsigned char>(value);
        }
    }
    const int checksum = HexPairValue(text[2 * count], text[2 * count + 1]);
    return (failed | checksum) >= 0 && (sum & 0xFFu) == static_cast<unsigned>(checksum);
}

// Places the count bytes in destination, only when the text is their struct form; otherwise
// false and destination untouched (checked whole first).
inline bool DecodeStructHex(std::string_view text, unsigned char* destination,
                            std::size_t count) noexcept {
    return ReadStructHex(text, nullptr, count) && ReadStructHex(text, destination, count);
}

// Appends the text form of the count bytes to text: upper-case digits, as the platform writes.
inline void AppendStructHex(const unsigned char* bytes, std::size_t count, std::string& text) {
    const std::size_t at = text.size();
    text.resize(at + 2 * count + 2);
    char* digit = text.data() + at;
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        *digit++ = kUpperHexDigits[bytes[i] >> 4];
        *digit++ = kUpperHexDigits[bytes[i] & 0x0F];
        sum += bytes[i];
    }
    *digit++ = kUpperHexDigits[(sum >> 4) & 0x0F];
    *digit = kUpperHexDigits[sum & 0x0F];
}

} // namespace qaxutils
