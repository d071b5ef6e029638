// The benchmarks' floors key Nettle straight from a key text of hex digits.
#pragma once

#include <cstdint>
#include <nettle/twofish.h>
#include <string_view>

namespace qaxutils::bench {

// The value of a hex digit of either case, or -1.
inline int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(c | 0x20);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Keys the schedule with the bytes that the key text's digits spell.
inline void SetKeyFromText(twofish_ctx& schedule, std::string_view keyText) {
    std::uint8_t key[32];
    const std::size_t length = keyText.size() / 2;
    for (std::size_t i = 0; i < length; ++i) {
        key[i] = static_cast<std::uint8_t>(HexDigitValue(keyText[2 * i]) * 16 +
                                           HexDigitValue(keyText[2 * i + 1]));
    }
    twofish_set_key(&schedule, length, key);
}

} // namespace qaxutils::bench
