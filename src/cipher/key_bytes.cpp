#include "cipher/key_bytes.h"

namespace qaxutils {

std::size_t KeySizeForBits(LONG bitCount) {
    if (bitCount <= 128) {
        return 16;
    }
    return bitCount <= 192 ? 24 : 32;
}

CKeyBytes ZeroKeyForBits(LONG bitCount) {
    CKeyBytes key;
    key.m_size = KeySizeForBits(bitCount);
    return key;
}

CKeyBytes KeyFromSeedWord(DWORD seedWord, LONG bitCount) {
    CKeyBytes key = ZeroKeyForBits(bitCount);
    for (int i = 0; i < 4; ++i) {
        key.m_bytes[i] = static_cast<BYTE>(seedWord >> (8 * i));
    }
    return key;
}

} // namespace qaxutils
