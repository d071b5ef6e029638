#include "cipher/key_text_functions.h"

#include "cipher/key_text_parser.h"
#include "cipher/twofish_blocks.h"

#include <cstring>

namespace qaxutils {
namespace {

HRESULT RunWithKeyText(CipherDirection direction, LPCSTR keyText, const BYTE* input, LONG bitCount,
                       BYTE* output) {
    if (keyText == nullptr) {
        return E_POINTER;
    }
    // A bit count that is no whole number of blocks would make the cipher run a partial block
    // past the caller's bitCount / 8 bytes, so it is refused like a key text of no valid size.
    const std::size_t keyDigits = std::strlen(keyText);
    if (keyDigits < 32 || keyDigits > 64 || bitCount < 0 || bitCount % 128 != 0 ||
        input == nullptr || output == nullptr) {
        return E_INVALIDARG;
    }
    CKeyBytes key;
    if (!ParseKeyText(keyText, static_cast<LONG>(4 * keyDigits), key)) {
        return E_FAIL;
    }
    // The schedule lives on this call's stack only.
    twofish_ctx schedule;
    SetTwofishKey(schedule, key);
    RunTwofishBlocks(schedule, direction, input, static_cast<std::size_t>(bitCount) / 8, output);
    return S_OK;
}

} // namespace

HRESULT EncryptWithKeyText(LPCSTR keyText, const BYTE* input, LONG bitCount, BYTE* output) {
    return RunWithKeyText(CipherDirection::Encrypt, keyText, input, bitCount, output);
}

HRESULT DecryptWithKeyText(LPCSTR keyText, const BYTE* input, LONG bitCount, BYTE* output) {
    return RunWithKeyText(CipherDirection::Decrypt, keyText, input, bitCount, output);
}

} // namespace qaxutils
