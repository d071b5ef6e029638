#include "cipher/key_bytes.h"

std::size_t KeySizeForBits(LONG bitCount) {
    if (bitCount <= 128) {
        return 16;
    }
    return bitCount <= 192 ? 24 : 32;
}

KeyBytes ZeroKeyForBits(LONG bitCount) {
    KeyBytes key;
    key.m_size = KeySizeForBits(bitCount);
    return key;
}

KeyBytes KeyFromSeedWord(DWORD seedWord, LONG bitCount) {
    KeyBytes key = ZeroKeyForBits(bitCount);
    for (int i = 0; i < 4; ++i) {
        key.m_bytes[i] = static_cast<BYTE>(seedWord >> (8 * i));
    }
    return key;
}
