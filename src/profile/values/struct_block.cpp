#include "profile/values/struct_block.h"

#include "status/com_error.h"

#include <cstring>

namespace qaxutils {

DWORD BlockSizeFor(DWORD byteCount) {
    const std::uint64_t blockSize = RoundUpToBlocks(byteCount);
    if (blockSize > 0xFFFFFFFFu) {
        throw _com_error(E_INVALIDARG);
    }
    return static_cast<DWORD>(blockSize);
}

void StoreIntegerBlock(LONG value, BYTE (&block)[kCipherBlockSize]) {
    std::memset(block, 0, sizeof block);
    const DWORD bits = static_cast<DWORD>(value);
    for (int index = 0; index < 4; ++index) {
        block[index] = static_cast<BYTE>(bits >> (8 * index));
    }
}

LONG LoadIntegerBlock(const BYTE* block) {
    DWORD bits = 0;
    for (int index = 3; index >= 0; --index) {
        bits = (bits << 8) | block[index];
    }
    return static_cast<LONG>(bits);
}

} // namespace qaxutils
