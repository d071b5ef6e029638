#include "profile/block_transfer.h"

#include "profile/profile_buffer.h"
#include "status/hresult_check.h"

#include <cstring>

namespace qaxutils {

CByteArrayOwner ReadDecipheredBlock(CCipherHolder& holder, LPCSTR section, LPCSTR key,
                                    DWORD blockSize, LPCSTR file) {
    const CByteArrayOwner enciphered = AllocateZeroedBuffer(blockSize);
    if (!GetPrivateProfileStructA(section, key, enciphered.get(), blockSize, file)) {
        return nullptr;
    }
    CByteArrayOwner plain = AllocateZeroedBuffer(blockSize);
    CHResultCheck check;
    check = holder.DecryptBuffer(enciphered.get(), blockSize, plain.get());
    return plain;
}

bool HoldsBlock(LPCSTR section, LPCSTR key, const BYTE* block, DWORD blockSize, LPCSTR file) {
    const CByteArrayOwner stored = AllocateZeroedBuffer(blockSize);
    return GetPrivateProfileStructA(section, key, stored.get(), blockSize, file) &&
           std::memcmp(stored.get(), block, blockSize) == 0;
}

CByteArrayOwner EncipherBlock(CCipherHolder& holder, const BYTE* data, DWORD byteCount,
                              DWORD blockSize) {
    const CByteArrayOwner plain = AllocateZeroedBuffer(blockSize);
    std::memcpy(plain.get(), data, byteCount);
    CByteArrayOwner enciphered = AllocateZeroedBuffer(blockSize);
    CHResultCheck check;
    check = holder.EncryptBuffer(plain.get(), blockSize, enciphered.get());
    return enciphered;
}

} // namespace qaxutils
