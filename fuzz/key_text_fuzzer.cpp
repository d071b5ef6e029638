// Key texts of any characters and bit counts: parsing, the key-text functions and a holder keyed
// from the text must never over-read, and a text that keys a cipher must decipher what it
// enciphered.
#include "cipher/cipher_holder.h"
#include "cipher/key_text_functions.h"
#include "cipher/key_text_parser.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "object/byte_array.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace qaxutils {
namespace {

// The parsed key, written back as digits, must be the text's own prefix.
void CheckParse(const std::string& text, LONG bitCount) {
    CKeyBytes key;
    std::memset(key.m_bytes, 0xA5, sizeof key.m_bytes);
    key.m_size = 99;
    const CKeyBytes before = key;
    const bool parsed = ParseKeyText(text.c_str(), bitCount, key);
    if (!parsed) {
        FUZZ_CHECK(std::memcmp(&key, &before, sizeof key) == 0);
        return;
    }
    FUZZ_CHECK(bitCount >= 128 && bitCount <= 256);
    FUZZ_CHECK(key.m_size == KeySizeForBits(bitCount));
    const std::size_t digitCount = text.empty() ? 0 : static_cast<std::size_t>(bitCount + 3) / 4;
    FUZZ_CHECK(digitCount <= text.size());
    static const char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < key.m_size * 2; ++i) {
        const BYTE nibble = i % 2 == 0 ? key.m_bytes[i / 2] >> 4 : key.m_bytes[i / 2] & 0x0F;
        const char expected =
            i < digitCount ? static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])))
                           : '0';
        FUZZ_CHECK(kDigits[nibble] == expected);
    }
}

void CheckKeyTextFunctions(const std::string& text, std::string_view bytes) {
    std::vector<BYTE> data(bytes.begin(), bytes.begin() + bytes.size() / 16 * 16);
    const LONG bitCount = static_cast<LONG>(data.size() * 8);
    std::vector<BYTE> enciphered(data.size() + 1, 0xA5);
    const HRESULT encrypted =
        EncryptWithKeyText(text.c_str(), data.data(), bitCount, enciphered.data());
    FUZZ_CHECK(enciphered.back() == 0xA5);
    if (encrypted < 0) {
        return;
    }
    std::vector<BYTE> deciphered(data.size() + 1, 0xA5);
    FUZZ_CHECK(DecryptWithKeyText(text.c_str(), enciphered.data(), bitCount, deciphered.data()) ==
               S_OK);
    FUZZ_CHECK(deciphered.back() == 0xA5);
    FUZZ_CHECK(std::equal(data.begin(), data.end(), deciphered.begin()));
}

void CheckHolder(const std::string& text, LONG bitCount, const std::string& plainText) {
    CCipherHolder holder;
    if (holder.SetKeyFromText(text.c_str(), bitCount) < 0) {
        return;
    }
    BYTE* enciphered = nullptr;
    DWORD length = 0;
    if (holder.EncryptString(plainText.c_str(), &enciphered, &length) < 0) {
        FUZZ_CHECK(enciphered == nullptr);
        return;
    }
    const CByteArrayOwner encipheredOwner(enciphered);
    FUZZ_CHECK(length % 16 == 0 && length > std::strlen(plainText.c_str()) + 1);
    BYTE* deciphered = nullptr;
    FUZZ_CHECK(holder.DecryptToNewBuffer(enciphered, length, &deciphered) == S_OK);
    const CByteArrayOwner decipheredOwner(deciphered);
    FUZZ_CHECK(std::strcmp(reinterpret_cast<const char*>(deciphered), plainText.c_str()) == 0);
}

} // namespace

} // namespace qaxutils

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qaxutils;
    // Fields: bit count - 96 (so a little beyond the valid counts on both sides), key text,
    // plain text, then the blocks for the key-text functions.
    CFuzzInput input(data, size);
    const LONG bitCount = 96 + input.TakeByte();
    const std::string text = input.TakeText();
    const std::string plainText = input.TakeText();
    const std::string_view blocks = input.TakeRest();

    CheckParse(text, bitCount);
    CheckKeyTextFunctions(text, blocks);
    CheckHolder(text, bitCount, plainText);
    return 0;
}
