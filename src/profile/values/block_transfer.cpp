#include "profile/values/block_transfer.h"

#include "profile/buffers/growing_buffer.h"
#include "profile/buffers/platform_read.h"
#include "profile/buffers/profile_buffer.h"
#include "status/hresult_check.h"
#include "text/struct_hex.h"

#include <cstring>

namespace qaxutils {

namespace {
// Blocks up to this size are read at once: clearing one costs less than asking for its text.
constexpr DWORD kBlockSizeReadUnchecked = 64 * 1024;

// Whether the text stored under the key has at least blockSize characters, as every text form
// of a block of blockSize bytes has (the structure encoding takes two digits a byte). The buffer
// grows only while the stored text fills it, so a size key that claims far more than its block
// holds costs what the file holds, not what the key claims.
bool StoredTextCanHoldBlock(LPCSTR section, LPCSTR key, DWORD blockSize, LPCSTR file) {
    DWORD size = 1024;
    for (;;) {
        size = NextGrowingBufferSize(size);
        const CByteArrayOwner text = AllocateZeroedBuffer(size);
        const DWORD filled = CheckedPlatformRead([&] {
            return GetPrivateProfileStringA(section, key, "", reinterpret_cast<LPSTR>(text.get()),
                                            size, file);
        });
        if (filled >= blockSize) {
            return true;
        }
        // A cut text comes back as size - 1 characters; anything shorter is the whole text.
        if (filled != size - 1) {
            return false;
        }
    }
}

// Deciphers the block that buffers.m_enciphered holds.
void DecipherReadBlock(CCipherHolder& holder, DWORD blockSize, CBlockBuffers& buffers) {
    buffers.m_plain.resize(blockSize);
    RaiseIfFailed(
        holder.DecryptBuffer(buffers.m_enciphered.data(), blockSize, buffers.m_plain.data()));
}
} // namespace

bool ReadDecipheredBlock(CCipherHolder& holder, LPCSTR section, LPCSTR key, DWORD blockSize,
                         LPCSTR file, CBlockBuffers& buffers) {
    if (blockSize > kBlockSizeReadUnchecked &&
        !StoredTextCanHoldBlock(section, key, blockSize, file)) {
        return false;
    }
    buffers.m_enciphered.resize(blockSize);
    if (!CheckedPlatformRead([&] {
            return GetPrivateProfileStructA(section, key, buffers.m_enciphered.data(), blockSize,
                                            file);
        })) {
        return false;
    }
    DecipherReadBlock(holder, blockSize, buffers);
    return true;
}

bool HoldsStoredBlock(std::string_view text, DWORD blockSize) {
    return ReadStructHex(text, nullptr, blockSize);
}

bool DecipherStoredText(CCipherHolder& holder, std::string_view text, DWORD blockSize,
                        CBlockBuffers& buffers) {
    // Measured before any room is made: a size key may claim far more than its text holds.
    if (text.size() != 2 * static_cast<std::size_t>(blockSize) + 2) {
        return false;
    }
    buffers.m_enciphered.resize(blockSize);
    if (!ReadStructHex(text, buffers.m_enciphered.data(), blockSize)) {
        return false;
    }
    DecipherReadBlock(holder, blockSize, buffers);
    return true;
}

bool HoldsBlock(LPCSTR section, LPCSTR key, const BYTE* block, DWORD blockSize, LPCSTR file) {
    const CByteArrayOwner stored = AllocateZeroedBuffer(blockSize);
    return CheckedPlatformRead([&] {
               return GetPrivateProfileStructA(section, key, stored.get(), blockSize, file);
           }) &&
           std::memcmp(stored.get(), block, blockSize) == 0;
}

CByteArrayOwner EncipherBlock(CCipherHolder& holder, const BYTE* data, DWORD byteCount,
                              DWORD blockSize) {
    const CByteArrayOwner plain = AllocateZeroedBuffer(blockSize);
    std::memcpy(plain.get(), data, byteCount);
    CByteArrayOwner enciphered = AllocateZeroedBuffer(blockSize);
    RaiseIfFailed(holder.EncryptBuffer(plain.get(), blockSize, enciphered.get()));
    return enciphered;
}

} // namespace qaxutils
