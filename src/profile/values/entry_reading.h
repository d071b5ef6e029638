// Reading one struct or integer entry under names already encoded: the steps that a single read
// and a listing share.
#pragma once

#include "cipher/cipher_holder.h"
#include "platform/win32.h"
#include "profile/values/block_transfer.h"

#include <optional>
#include <string_view>

namespace qaxutils {

// The byte count that the size key claims; 0 when it is missing or larger than any block that
// can be deciphered.
DWORD ReadStoredByteCount(LPCSTR section, LPCSTR sizeKey, LPCSTR file);

// The byte count of a size value in the plain decimal form that every platform reads alike, no
// sign, blank or leading zero, and at most what a block may hold; none for any other text, which
// only a read through the platform tells.
std::optional<DWORD> ParsePlainByteCount(std::string_view text);

// The struct entry's bytes in buffers.m_plain (its first *byteCount bytes); false when there is
// no entry that can be read. Raises on cipher and memory failures.
bool ReadStructBytes(CCipherHolder& holder, LPCSTR section, LPCSTR sizeKey, LPCSTR structKey,
                     LPCSTR file, CBlockBuffers& buffers, DWORD* byteCount);

// The integer entry's value; false when there is none that can be read. Raises as above.
bool ReadIntValue(CCipherHolder& holder, LPCSTR section, LPCSTR intKey, LPCSTR file,
                  CBlockBuffers& buffers, LONG* value);

} // namespace qaxutils
