#include "cipher/key_text_parser.h"

#include "text/hex_digits.h"

namespace qaxutils {

bool ParseKeyText(LPCSTR text, LONG bitCount, CKeyBytes& out) {
    if (text == nullptr || bitCount < 128 || bitCount > 256) {
        return false;
    }
    CKeyBytes key = ZeroKeyForBits(bitCount);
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

} // namespace qaxutils
