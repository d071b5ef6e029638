// Encrypted profiles: initialisation files whose section names, key names and values are all
// enciphered under one key and written as hex digits (values in the platform's structure
// encoding, apart from the plain byte count of a struct entry).
#pragma once

#include "cipher/cipher_holder.h"
#include "object/byte_array.h"
#include "platform/win32.h"
#include "profile/names/hex_name_memo.h"

#include <cstddef>

namespace qaxutils {

// Every operation asks the platform; nothing of a file is kept between calls. The names of
// recent calls are kept enciphered (in memory, a bounded number, for the key they were made
// under), so that a read of the same entry again does not encipher them again. No operation raises:
// each reports through its result. Buffers handed out come from AllocateByteArray and are the
// caller's to free with FreeByteArray.
//
// Key names: a user's key name with its suffix must fit in 522 bytes with the terminator (at
// most 510 bytes for struct entries, 513 for integer entries); a longer one fails the call.
class CEncryptedProfile {
public:
    CEncryptedProfile() = default;
    CEncryptedProfile(const CEncryptedProfile&) = delete;
    CEncryptedProfile& operator=(const CEncryptedProfile&) = delete;
    virtual ~CEncryptedProfile() = default;

    // The file's section names, deciphered, as a list (terminated texts, then one more zero
    // byte). 1 on success; 0 on failure, a name that does not decode included (see
    // DecodeHexName: not whole enciphered blocks of hex digits, or an empty name). Once the list
    // is handed out, a failure leaves the names made so far.
    LONG ReadSectionNames(BYTE** list, LPCSTR file);

    // The section's entries as a list of "key=value" texts: struct entries with their bytes up
    // to the first zero byte, integer entries in signed decimal. Returns the list's length up to
    // its closing zero byte (every pair with its terminator), also stored in *count when count
    // is given; 0 when list or file is missing; -1 on any later failure, a name part that does
    // not decode included. Lines without "=" and keys without "_TFI_" are passed over, and so
    // are entries whose value cannot be read (missing, damaged, another length).
    // Entries are listed whole whatever the length of their key name or value text.
    LONG ReadSection(LPCSTR section, LPCSTR file, BYTE** list, LONG* count);

    // The stored integer, or defaultValue when there is none that can be read.
    LONG ReadInt(LPCSTR section, LPCSTR key, LONG defaultValue, LPCSTR file);

    // 1 with the stored integer in *value when there is one that can be read; 0 with *value
    // untouched otherwise, so that a missing entry is told from one that holds any value.
    LONG FindInt(LPCSTR section, LPCSTR key, LONG* value, LPCSTR file);

    // The entry's n bytes in a new buffer; n also in *byteCount when given. 1 on success, 0 on
    // failure with nothing handed out. A size key of 0, or above the 268,435,440 bytes that one
    // cipher call deciphers, is damage and fails before anything is allocated.
    LONG ReadStruct(LPCSTR section, LPCSTR key, BYTE** buffer, LPCSTR file,
                    DWORD* byteCount = nullptr);

    // Fills destination with the entry's bytes when it holds exactly expectedCount of them; 1 on
    // success, 0 with the destination untouched otherwise.
    LONG ReadStructOfSize(LPCSTR section, LPCSTR key, BYTE* destination, DWORD expectedCount,
                          LPCSTR file);

    // Stores byteCount bytes (1 to 268,435,440) as a struct entry: the size key, then the block,
    // in one profile write transaction, so that on POSIX both land in one replace of the file or
    // neither does. Returns the platform's result for the block, 0 for every earlier failure.
    // Where the platform writes at once (Windows) and the block cannot be written, the size key
    // gets back its earlier value (or goes, if it had none), so the earlier entry still reads.
    LONG WriteStruct(LPCSTR section, LPCSTR key, const BYTE* data, DWORD byteCount, LPCSTR file);

    // Stores the text and two zero bytes as a struct entry.
    LONG WriteString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file);

    // Stores the value as an integer entry.
    LONG WriteInt(LPCSTR section, LPCSTR key, LONG value, LPCSTR file);

    // Keyed once by its user with SetKeyFromText before the first access.
    CCipherHolder m_cipherHolder;

private:
    // The struct entry's n bytes; null when there is no entry that can be read. Raises on cipher
    // and memory failures.
    CByteArrayOwner ReadStructEntry(LPCSTR section, LPCSTR key, LPCSTR file, DWORD* byteCount);

    CHexNameMemo m_names;
};

} // namespace qaxutils
