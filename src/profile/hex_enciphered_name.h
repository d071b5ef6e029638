// The form in which every section and key name stands in the file: its enciphered bytes as hex
// digits, two lowercase digits a byte.
#pragma once

#include "cipher/cipher_holder.h"
#include "object/byte_array.h"
#include "platform/win32.h"

#include <cstddef>

namespace qaxutils {

// An encoded name: a terminated text of 32 hex digits per enciphered block.
class CHexName {
public:
    explicit CHexName(CByteArrayOwner text) : m_text(std::move(text)) {}
    LPCSTR Text() const { return reinterpret_cast<LPCSTR>(m_text.get()); }

private:
    CByteArrayOwner m_text;
};

// Enciphers a non-empty name (the text, then at least two zero bytes up to whole blocks) and
// writes it as hex digits. Raises the holder's status when it cannot, an empty or missing name
// included.
CHexName EncodeHexName(CCipherHolder& holder, LPCSTR name);

// A decoded name: the deciphered bytes before the first zero byte, terminated.
struct CDecodedName {
    CByteArrayOwner m_text;
    std::size_t m_length;

    LPCSTR Text() const { return reinterpret_cast<LPCSTR>(m_text.get()); }
};

// Deciphers digitCount hex digits (either case). Only what the encoding can produce is taken:
// a positive number of whole blocks, each byte two hex digits, deciphering to a name that is
// not empty. Anything else (an odd count, another character, a partial block, no digits at
// all, a first byte of zero) raises E_INVALIDARG: no name the profile writes looks like that,
// and it cannot be told apart from damage.
CDecodedName DecodeHexName(CCipherHolder& holder, LPCSTR digits, std::size_t digitCount);

} // namespace qaxutils
