// Hexadecimal digits: one reading and writing of them for every layer that stores bytes as text
// (key texts, struct values, enciphered names).
#pragma once

#include <array>
#include <cstddef>

namespace qaxutils {

// Every character's digit value, -1 for a character that is no digit: one look-up a digit, for
// the files of many thousands of enciphered names.
inline constexpr std::array<signed char, 256> kHexDigitValues = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (std::size_t digit = 0; digit < 10; ++digit) {
        values['0' + digit] = static_cast<signed char>(digit);
    }
    for (std::size_t digit = 0; digit < 6; ++digit) {
        values['a' + digit] = values['A' + digit] = static_cast<signed char>(10 + digit);
    }
    return values;
}();

// The value of one digit of either case, or -1 for any other character.
constexpr int HexDigitValue(char digit) noexcept {
    return kHexDigitValues[static_cast<unsigned char>(digit)];
}

// The byte that two digits give, high digit first, or -1 when either is no digit.
constexpr int HexPairValue(char high, char low) noexcept {
    const int highValue = HexDigitValue(high);
    const int lowValue = HexDigitValue(low);
    return (highValue | lowValue) < 0 ? -1 : highValue << 4 | lowValue;
}

inline constexpr char kLowerHexDigits[] = "0123456789abcdef";
inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

} // namespace qaxutils
