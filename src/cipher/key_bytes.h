// The raw Twofish key: 16, 24 or 32 bytes, already extended with zero bits.
#pragma once

#include "platform/win32.h"

#include <cstddef>

namespace qaxutils {

struct CKeyBytes {
    BYTE m_bytes[32] = {};
    std::size_t m_size = 0;
};

// The key size that a key of bitCount bits is extended to: the next of 128, 192 and 256 bits.
// bitCount must lie in 1 to 256.
std::size_t KeySizeForBits(LONG bitCount);

// The all-zero key of the size that bitCount selects.
CKeyBytes ZeroKeyForBits(LONG bitCount);

// A key of bitCount bits whose first four bytes are the seed word, least significant byte first.
CKeyBytes KeyFromSeedWord(DWORD seedWord, LONG bitCount);

} // namespace qaxutils
