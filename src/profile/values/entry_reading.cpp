#include "profile/values/entry_reading.h"

#include "profile/buffers/platform_read.h"
#include "profile/values/struct_block.h"

namespace qaxutils {

DWORD ReadStoredByteCount(LPCSTR section, LPCSTR sizeKey, LPCSTR file) {
    // A hand-edited count must never size a block that wraps round, nor have a read allocate and
    // clear gigabytes for a block that could never be deciphered anyway.
    const UINT stored =
        CheckedPlatformRead([&] { return GetPrivateProfileIntA(section, sizeKey, -1, file); });
    return stored <= kMaxWritableByteCount ? stored : 0;
}

std::optional<DWORD> ParsePlainByteCount(std::string_view text) {
    if (text.empty() || text.size() > 9 || text.front() == '0') {
        return std::nullopt;
    }
    DWORD count = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        count = count * 10 + static_cast<DWORD>(digit - '0');
    }
    return count <= kMaxWritableByteCount ? std::optional<DWORD>(count) : std::nullopt;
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
