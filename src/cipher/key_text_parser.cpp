#include "cipher/key_text_parser.h"

namespace {

int HexDigitValue(char digit) {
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

} // namespace

bool ParseKeyText(LPCSTR text, LONG bitCount, KeyBytes& out) {
    if (text == nullptr || bitCount < 128 || bitCount > 256) {
        return false;
    }
    KeyBytes key = ZeroKeyForBits(bitCount);
    if (text[0] != '\0') {
        // Stops at the terminator, since it is no digit, so a short text is never over-read.
        const int digitCount = (bitCount + 3) / 4;
        for (int i = 0; i < digitCount; ++i) {
            const int value = HexDigitValue(text[i]);
            if (value < 0) {
                return false;
            }
            key.m_bytes[i / 2] |= static_cast<BYTE>(i % 2 == 0 ? value << 4 : value);
        }
    }
    out = key;
    return true;
}
