// Writing struct, string and integer entries.
#include "platform/profile_transaction.h"
#include "profile/buffers/profile_buffer.h"
#include "profile/encrypted_profile.h"
#include "profile/names/entry_names.h"
#include "profile/values/block_transfer.h"
#include "profile/values/previous_value.h"
#include "profile/values/struct_block.h"
#include "status/hresult_check.h"
#include "status/operation_boundary.h"

#include <cstdio>
#include <cstring>
#include <optional>

namespace qaxutils {

LONG CEncryptedProfile::WriteStruct(LPCSTR section, LPCSTR key, const BYTE* data, DWORD byteCount,
                                    LPCSTR file) {
    return RunResultOperation(0, [&]() -> LONG {
        if (section == nullptr || key == nullptr || data == nullptr || file == nullptr ||
            byteCount == 0 || byteCount > kMaxWritableByteCount) {
            return 0;
        }
        const DWORD blockSize = BlockSizeFor(byteCount);
        const CStructEntryNames names =
            EncodeStructEntryNames(m_cipherHolder, section, key, &m_names);
        // Enciphered before anything is written, so that a cipher or memory failure leaves the
        // file as it was.
        const CByteArrayOwner block = EncipherBlock(m_cipherHolder, data, byteCount, blockSize);
        // Where the platform defers writes, the count and the block land in one replace, all or
        // nothing. Where it writes at once, a failed block gets the earlier count back.
        qaxutils::CProfileWriteTransaction transaction(file);
        const std::optional<CPreviousValue> previousSize =
            CProfileWriteTransaction::HoldsWritesBack()
                ? std::nullopt
                : std::optional(
                      CPreviousValue::Read(names.m_section.Text(), names.m_sizeKey.Text(), file));
        const auto restoreSize = [&] {
            if (previousSize) {
                previousSize->Restore(names.m_section.Text(), names.m_sizeKey.Text(), file);
            }
        };

        char count[16] = {};
        std::snprintf(count, sizeof count, "%lu", static_cast<unsigned long>(byteCount));
        if (!WritePrivateProfileStringA(names.m_section.Text(), names.m_sizeKey.Text(), count,
                                        file)) {
            // A failure reported after the count reached the file (a folder that could not be
            // synced) must not leave the new count beside the old block either.
            restoreSize();
            RaiseIfFailed(E_FAIL);
        }
        const BOOL written = WritePrivateProfileStructA(
            names.m_section.Text(), names.m_structKey.Text(), block.get(), blockSize, file);
        // The new count must not stand beside the old block: the entry would read as the wrong
        // bytes or not at all. A failure reported after the block reached the file (a folder
        // that could not be synced) leaves the new entry whole, so it keeps its count.
        if (!written && previousSize &&
            !HoldsBlock(names.m_section.Text(), names.m_structKey.Text(), block.get(), blockSize,
                        file)) {
            restoreSize();
        }
        return written && transaction.Commit() ? written : FALSE;
    });
}

LONG CEncryptedProfile::WriteString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file) {
    return RunResultOperation(0, [&]() -> LONG {
        if (section == nullptr || key == nullptr || text == nullptr || file == nullptr) {
            return 0;
        }
        const std::size_t length = std::strlen(text);
        if (length > kMaxWritableByteCount - 2) {
            return 0;
        }
        // The text and two zero bytes, so that the bytes read back serve as a terminated text.
        const CByteArrayOwner block = AllocateZeroedBuffer(length + 2);
        std::memcpy(block.get(), text, length);
        return WriteStruct(section, key, block.get(), static_cast<DWORD>(length + 2), file);
    });
}

LONG CEncryptedProfile::WriteInt(LPCSTR section, LPCSTR key, LONG value, LPCSTR file) {
    return RunResultOperation(0, [&]() -> LONG {
        if (section == nullptr || key == nullptr || file == nullptr) {
            return 0;
        }
        const CIntEntryNames names = EncodeIntEntryNames(m_cipherHolder, section, key, &m_names);
        BYTE plain[kCipherBlockSize];
        StoreIntegerBlock(value, plain);
        const CByteArrayOwner block =
            EncipherBlock(m_cipherHolder, plain, kCipherBlockSize, kCipherBlockSize);
        return WritePrivateProfileStructA(names.m_section.Text(), names.m_intKey.Text(),
                                          block.get(), kCipherBlockSize, file);
    });
}

} // namespace qaxutils
