// Reading struct and integer entries.
#include "platform/profile_transaction.h"
#include "profile/block_transfer.h"
#include "profile/encrypted_profile.h"
#include "profile/entry_names.h"
#include "profile/profile_buffer.h"
#include "profile/struct_block.h"
#include "status/operation_boundary.h"

#include <cstring>

namespace qaxutils {
namespace {
// The byte count a size key claims; 0 when it is missing or larger than any block that can be
// deciphered. A hand-edited count must never size a block that wraps round, nor have a read
// allocate and clear gigabytes for a block that could never be deciphered anyway.
DWORD ReadStoredByteCount(const CStructEntryNames& names, LPCSTR file) {
    const UINT stored =
        GetPrivateProfileIntA(names.m_section.Text(), names.m_sizeKey.Text(), -1, file);
    return stored <= kMaxWritableByteCount ? stored : 0;
}
} // namespace

CByteArrayOwner CEncryptedProfile::ReadStructEntry(LPCSTR section, LPCSTR key, LPCSTR file,
                                                   DWORD* byteCount) {
    const CStructEntryNames names = EncodeStructEntryNames(m_cipherHolder, section, key);
    const DWORD count = ReadStoredByteCount(names, file);
    if (count == 0) {
        return nullptr;
    }
    const CByteArrayOwner block =
        ReadDecipheredBlock(m_cipherHolder, names.m_section.Text(), names.m_structKey.Text(),
                            BlockSizeFor(count), file);
    if (block == nullptr) {
        return nullptr;
    }
    CByteArrayOwner result = AllocateZeroedBuffer(count);
    std::memcpy(result.get(), block.get(), count);
    *byteCount = count;
    return result;
}

bool CEncryptedProfile::ReadIntEntry(LPCSTR section, LPCSTR key, LPCSTR file, LONG* value) {
    const CIntEntryNames names = EncodeIntEntryNames(m_cipherHolder, section, key);
    const CByteArrayOwner block = ReadDecipheredBlock(
        m_cipherHolder, names.m_section.Text(), names.m_intKey.Text(), kCipherBlockSize, file);
    if (block == nullptr) {
        return false;
    }
    *value = LoadIntegerBlock(block.get());
    return true;
}

LONG CEncryptedProfile::ReadStruct(LPCSTR section, LPCSTR key, BYTE** buffer, LPCSTR file,
                                   DWORD* byteCount) {
    return RunResultOperation(0, [&]() -> LONG {
        if (section == nullptr || key == nullptr || buffer == nullptr || file == nullptr) {
            return 0;
        }
        // The size key and the block from one state of the file.
        const qaxutils::CProfileReadView view(file);
        DWORD count = 0;
        CByteArrayOwner result = ReadStructEntry(section, key, file, &count);
        if (result == nullptr) {
            return 0;
        }
        *buffer = result.release();
        if (byteCount != nullptr) {
            *byteCount = count;
        }
        return 1;
    });
}

LONG CEncryptedProfile::ReadStructOfSize(LPCSTR section, LPCSTR key, BYTE* destination,
                                         DWORD expectedCount, LPCSTR file) {
    return RunResultOperation(0, [&]() -> LONG {
        if (section == nullptr || key == nullptr || destination == nullptr || file == nullptr ||
            expectedCount == 0) {
            return 0;
        }
        const qaxutils::CProfileReadView view(file);
        const CStructEntryNames names = EncodeStructEntryNames(m_cipherHolder, section, key);
        if (ReadStoredByteCount(names, file) != expectedCount) {
            return 0;
        }
        const CByteArrayOwner block =
            ReadDecipheredBlock(m_cipherHolder, names.m_section.Text(), names.m_structKey.Text(),
                                BlockSizeFor(expectedCount), file);
        if (block == nullptr) {
            return 0;
        }
        std::memcpy(destination, block.get(), expectedCount);
        return 1;
    });
}

LONG CEncryptedProfile::ReadInt(LPCSTR section, LPCSTR key, LONG defaultValue, LPCSTR file) {
    return RunResultOperation(defaultValue, [&]() -> LONG {
        LONG value = defaultValue;
        if (section == nullptr || key == nullptr || !ReadIntEntry(section, key, file, &value)) {
            return defaultValue;
        }
        return value;
    });
}

} // namespace qaxutils
