// Hexadecimal digits: one reading and writing of them for every layer that stores bytes as text
// (key texts, struct values, enciphered names).
#pragma once

namespace qaxutils {

// The value of one digit of either case, or -1 for any other character.
constexpr int HexDigitValue(char digit) noexcept {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

// The byte that two digits give, high digit first, or -1 when either is no digit.
constexpr int HexPairValue(char high, char low) noexcept {
    const int highValue = HexDigitValue(high);
    const int lowValue = HexDigitValue(low);
    return highValue < 0 || lowValue < 0 ? -1 : highValue << 4 | lowValue;
}

inline constexpr char kLowerHexDigits[] = "0123456789abcdef";
inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

} // namespace qaxutils
