// Reading struct and integer entries.
#include "platform/profile_transaction.h"
#include "profile/buffers/profile_buffer.h"
#include "profile/encrypted_profile.h"
#include "profile/names/entry_names.h"
#include "profile/values/entry_reading.h"
#include "profile/values/struct_block.h"
#include "status/operation_boundary.h"

#include <cstring>

namespace qaxutils {

CByteArrayOwner CEncryptedProfile::ReadStructEntry(LPCSTR section, LPCSTR key, LPCSTR file,
                                                   DWORD* byteCount) {
    const CStructEntryNames names = EncodeStructEntryNames(m_cipherHolder, section, key, &m_names);
    CBlockBuffers buffers;
    DWORD count = 0;
    if (!ReadStructBytes(m_cipherHolder, names.m_section.Text(), names.m_sizeKey.Text(),
                         names.m_structKey.Text(), file, buffers, &count)) {
        return nullptr;
    }
    CByteArrayOwner result = AllocateZeroedBuffer(count);
    std::memcpy(result.get(), buffers.m_plain.data(), count);
    *byteCount = count;
    return result;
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
        const CStructEntryNames names =
            EncodeStructEntryNames(m_cipherHolder, section, key, &m_names);
        CBlockBuffers buffers;
        DWORD count = 0;
        if (!ReadStructBytes(m_cipherHolder, names.m_section.Text(), names.m_sizeKey.Text(),
                             names.m_structKey.Text(), file, buffers, &count) ||
            count != expectedCount) {
            return 0;
        }
        std::memcpy(destination, buffers.m_plain.data(), expectedCount);
        return 1;
    });
}

LONG CEncryptedProfile::ReadInt(LPCSTR section, LPCSTR key, LONG defaultValue, LPCSTR file) {
    LONG value = defaultValue;
    return FindInt(section, key, &value, file) != 0 ? value : defaultValue;
}

LONG CEncryptedProfile::FindInt(LPCSTR section, LPCSTR key, LONG* value, LPCSTR file) {
    return RunResultOperation(0, [&]() -> LONG {
        if (section == nullptr || key == nullptr || value == nullptr) {
            return 0;
        }
        const CIntEntryNames names = EncodeIntEntryNames(m_cipherHolder, section, key, &m_names);
        CBlockBuffers buffers;
        return ReadIntValue(m_cipherHolder, names.m_section.Text(), names.m_intKey.Text(), file,
                            buffers, value)
                   ? 1
                   : 0;
    });
}

} // namespace qaxutils
