// Moving enciphered blocks between the caller's bytes and the platform's structure encoding.
#pragma once

#include "cipher/cipher_holder.h"
#include "object/byte_array.h"
#include "platform/win32.h"

namespace qaxutils {

// Reads the blockSize bytes stored under the key and deciphers them. Null when the platform has
// no block of exactly that size there (missing, another length, a wrong check value).
CByteArrayOwner ReadDecipheredBlock(CCipherHolder& holder, LPCSTR section, LPCSTR key,
                                    DWORD blockSize, LPCSTR file);

// Whether the key holds exactly this block; for a write that reported failure, which may have
// taken effect all the same.
bool HoldsBlock(LPCSTR section, LPCSTR key, const BYTE* block, DWORD blockSize, LPCSTR file);

// Enciphers the byteCount data bytes followed by zero bytes up to blockSize.
CByteArrayOwner EncipherBlock(CCipherHolder& holder, const BYTE* data, DWORD byteCount,
                              DWORD blockSize);

} // namespace qaxutils
