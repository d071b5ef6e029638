#include "cipher/cipher_engine.h"

#include "cipher/cipher_limits.h"
#include "cipher/key_text_parser.h"

namespace qaxutils {

HRESULT CheckBlockArguments(const BYTE* input, LONG byteCount, const BYTE* output) {
    // The cipher only ever sees whole blocks: a partial one would read and write past the caller's
    // buffers.
    if (input == nullptr || output == nullptr || byteCount < 0 ||
        byteCount % static_cast<LONG>(kCipherBlockBytes) != 0 ||
        static_cast<DWORD>(byteCount) > kMaxBytesPerCall) {
        return E_INVALIDARG;
    }
    return S_OK;
}

HRESULT CCipherEngine::InitFromKeyText(LPCSTR keyText, LONG bitCount) {
    if (keyText == nullptr || bitCount < 128 || bitCount > 256) {
        return E_INVALIDARG;
    }
    if (m_initialised != 0) {
        return StatusFromWin32Error(ERROR_ALREADY_INITIALIZED);
    }
    CKeyBytes key;
    if (!ParseKeyText(keyText, bitCount, key)) {
        return E_FAIL;
    }
    return InitFromKey(key);
}

HRESULT CCipherEngine::InitFromSizeCode(DWORD seedWord, LONG sizeCode) {
    if (sizeCode < 0 || sizeCode > 2) {
        return E_INVALIDARG;
    }
    if (m_initialised != 0) {
        return StatusFromWin32Error(ERROR_ALREADY_INITIALIZED);
    }
    return InitFromKey(KeyFromSeedWord(seedWord, 128 + 64 * sizeCode));
}

HRESULT CCipherEngine::InitFromKey(const CKeyBytes& key) {
    m_encryptKey = twofish_ctx{};
    m_cipher = CipherMode::None;
    SetTwofishKey(m_encryptKey, key);
    m_cipher = CipherMode::ElectronicCodebook;
    m_initialised = 1;
    return S_OK;
}

HRESULT CCipherEngine::EncryptBlocks(const BYTE* input, LONG byteCount, BYTE* output) const {
    return RunBlocks(CipherDirection::Encrypt, input, byteCount, output);
}

HRESULT CCipherEngine::DecryptBlocks(const BYTE* input, LONG byteCount, BYTE* output) const {
    return RunBlocks(CipherDirection::Decrypt, input, byteCount, output);
}

HRESULT CCipherEngine::RunBlocks(CipherDirection direction, const BYTE* input, LONG byteCount,
                                 BYTE* output) const {
    if (const HRESULT status = CheckBlockArguments(input, byteCount, output); status < 0) {
        return status;
    }
    if (m_initialised == 0) {
        return kCipherNotKeyedStatus;
    }
    const twofish_ctx& schedule =
        direction == CipherDirection::Encrypt ? m_encryptKey : m_decryptKey;
    RunTwofishBlocks(schedule, direction, input, static_cast<std::size_t>(byteCount), output);
    return S_OK;
}

} // namespace qaxutils
