#include "profile/entry_reading.h"

#include "profile/platform_read.h"
#include "profile/struct_block.h"

namespace qaxutils {

DWORD ReadStoredByteCount(LPCSTR section, LPCSTR sizeKey, LPCSTR file) {
    // A hand-edited count must never size a block that wraps round, nor have a read allocate and
    // clear gigabytes for a block that could never be deciphered anyway.
    const UINT stored =
        CheckedPlatformRead([&] { return GetPrivateProfileIntA(section, sizeKey, -1, file); });
    return stored <= kMaxWritableByteCount ? stored : 0;
}

bool ReadStructBytes(CCipherHolder& holder, LPCSTR section, LPCSTR sizeKey, LPCSTR structKey,
                     LPCSTR file, CBlockBuffers& buffers, DWORD* byteCount) {
    const DWORD count = ReadStoredByteCount(section, sizeKey, file);
    if (count == 0 ||
        !ReadDecipheredBlock(holder, section, structKey, BlockSizeFor(count), file, buffers)) {
        return false;
    }
    *byteCount = count;
    return true;
}

bool ReadIntValue(CCipherHolder& holder, LPCSTR section, LPCSTR intKey, LPCSTR file,
                  CBlockBuffers& buffers, LONG* value) {
    if (!ReadDecipheredBlock(holder, section, intKey, kCipherBlockSize, file, buffers)) {
        return false;
    }
    *value = LoadIntegerBlock(buffers.m_plain.data());
    return true;
}

} // namespace qaxutils
