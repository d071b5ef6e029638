// Enciphering or deciphering in one call, keyed from a text of 32 to 64 hexadecimal digits whose
// length fixes the key size (4 bits a digit), with no engine or holder involved.
#pragma once

#include "platform/win32.h"

namespace qaxutils {

// bitCount counts the bits to process, 128 a block; input and output hold bitCount / 8 bytes.
// E_POINTER for a null key text; E_INVALIDARG for a key text shorter than 32 or longer than 64
// characters, a bit count that is negative or not a multiple of 128, or a null input or output,
// all before any buffer is touched; E_FAIL for a non-digit in the key text. A bit count of 0
// writes nothing.
HRESULT EncryptWithKeyText(LPCSTR keyText, const BYTE* input, LONG bitCount, BYTE* output);
HRESULT DecryptWithKeyText(LPCSTR keyText, const BYTE* input, LONG bitCount, BYTE* output);

} // namespace qaxutils
