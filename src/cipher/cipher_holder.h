// The cipher member of an encrypted profile: Twofish in electronic-codebook mode over byte
// buffers, keyed once through its key owner base.
#pragma once

#include "cipher/cipher_key_owner.h"
#include "cipher/twofish_blocks.h"
#include "platform/win32.h"

#include <cstdint>

namespace qaxutils {

// Statuses common to every operation below: E_INVALIDARG for a bad argument (tested first, so
// also on a keyed holder) and for more than 268,435,440 bytes in one call; 0x80070002 when the
// holder has no engine; kCipherNotKeyedStatus when its key set-up never succeeded; E_OUTOFMEMORY
// when a buffer can't be allocated. Handed-out buffers come from AllocateByteArray and are freed
// with FreeByteArray; on failure none is handed out and the out-parameter keeps its value.
class CCipherHolder : public CCipherKeyOwner {
public:
    // Whole blocks only: byteCount a multiple of 16. Output may be the input itself.
    HRESULT EncryptBlocks(const BYTE* input, LONG byteCount, BYTE* output);
    HRESULT DecryptBlocks(const BYTE* input, LONG byteCount, BYTE* output);

    // Argument failures leave output untouched; a cipher failure leaves it zero-filled over
    // byteCount. Output must not overlap the input.
    HRESULT EncryptBuffer(const BYTE* input, DWORD byteCount, BYTE* output);
    HRESULT DecryptBuffer(const BYTE* input, DWORD byteCount, BYTE* output);

    // Enciphers text, its terminator and at least one more zero byte, zero-padded to whole blocks,
    // into a new buffer of *length bytes. An empty text is E_INVALIDARG with *length at 0.
    HRESULT EncryptString(LPCSTR text, BYTE** buffer, DWORD* length);

    // Enciphers byteCount bytes zero-padded to whole blocks; the caller rounds byteCount up to a
    // multiple of 16 to know the buffer's size.
    HRESULT EncryptToNewBuffer(const BYTE* input, DWORD byteCount, BYTE** buffer);

    // byteCount must be a multiple of 16; 0 hands out an empty buffer.
    HRESULT DecryptToNewBuffer(const BYTE* input, DWORD byteCount, BYTE** buffer);

private:
    HRESULT RunBlocks(CipherDirection direction, const BYTE* input, LONG byteCount, BYTE* output);
    HRESULT RunBuffer(CipherDirection direction, const BYTE* input, DWORD byteCount, BYTE* output);
    HRESULT EncryptPadded(const BYTE* input, std::uint64_t inputBytes, std::uint64_t paddedBytes,
                          BYTE** buffer);
};

} // namespace qaxutils
