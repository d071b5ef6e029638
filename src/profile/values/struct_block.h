// The byte blocks that stand behind struct and integer entries.
#pragma once

#include "cipher/cipher_limits.h"
#include "platform/win32.h"

namespace qaxutils {

constexpr DWORD kCipherBlockSize = kCipherBlockBytes;

// The largest struct entry the writers accept and the readers decipher: the most one cipher
// call covers.
constexpr DWORD kMaxWritableByteCount = kMaxBytesPerCall;

// byteCount rounded up to whole cipher blocks; raises E_INVALIDARG when that does not fit in
// 32 bits, so a count never wraps to a short block.
DWORD BlockSizeFor(DWORD byteCount);

// The plain block of an integer entry: the value least significant byte first, then zeros.
void StoreIntegerBlock(LONG value, BYTE (&block)[kCipherBlockSize]);
LONG LoadIntegerBlock(const BYTE* block);

} // namespace qaxutils
