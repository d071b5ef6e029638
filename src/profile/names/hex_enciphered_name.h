// The form in which every section and key name stands in the file: its enciphered bytes as hex
// digits, two lowercase digits a byte.
#pragma once

#include "cipher/cipher_holder.h"
#include "object/byte_array.h"
#include "platform/win32.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qaxutils {

// An encoded name: a text of 32 hex digits per enciphered block. Shared, so that a memo of
// encoded names can hand out the one it holds.
class CHexName {
public:
    explicit CHexName(std::shared_ptr<const std::string> text) : m_text(std::move(text)) {}
    LPCSTR Text() const { return m_text->c_str(); }

private:
    std::shared_ptr<const std::string> m_text;
};

// Enciphers a non-empty name (the text, then at least two zero bytes up to whole blocks) and
// writes it as hex digits. Raises the holder's status when it cannot, an empty or missing name
// included.
CHexName EncodeHexName(CCipherHolder& holder, LPCSTR name);

// The same digits appended to text, for writers that build whole lines; a name holding a zero
// byte is refused as an empty one is.
void AppendHexName(CCipherHolder& holder, std::string_view name, std::string& text);

// A decoded name: the deciphered bytes before the first zero byte, terminated; canonical as
// below.
struct CDecodedName {
    CByteArrayOwner m_text;
    std::size_t m_length;
    bool m_canonical;

    LPCSTR Text() const { return reinterpret_cast<LPCSTR>(m_text.get()); }
};

// Deciphers digitCount hex digits (either case). Only what the encoding can produce is taken:
// a positive number of whole blocks, each byte two hex digits, deciphering to a name that is
// not empty. Anything else (an odd count, another character, a partial block, no digits at
// all, a first byte of zero) raises E_INVALIDARG: no name the profile writes looks like that,
// and it cannot be told apart from damage.
CDecodedName DecodeHexName(CCipherHolder& holder, LPCSTR digits, std::size_t digitCount);

// The same, deciphered into the caller's working room (plain holds the name, terminated).
// canonical tells whether EncodeHexName of the name gives exactly these blocks: the name's
// bytes, then only zero bytes, as many blocks as the name needs with two zero bytes. Every
// lookup enciphers the wanted name anew, so only a canonical name leads a reader to its line:
// a line of another spelling (one zero byte, bytes after the zero byte, a block more) is no
// line of the entry or section it deciphers to.
struct CDecodedNameView {
    LPCSTR m_text;
    std::size_t m_length;
    bool m_canonical;
};
CDecodedNameView DecodeHexNameInto(CCipherHolder& holder, LPCSTR digits, std::size_t digitCount,
                                   std::vector<BYTE>& enciphered, std::vector<BYTE>& plain);

} // namespace qaxutils
