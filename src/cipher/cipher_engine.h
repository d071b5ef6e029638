// The keyed Twofish state behind a cipher holder.
#pragma once

#include "cipher/key_bytes.h"
#include "cipher/twofish_blocks.h"
#include "platform/win32.h"
#include "status/status_form.h"

#include <nettle/twofish.h>

namespace qaxutils {

// Block and buffer operations on an engine that exists but whose key set-up never succeeded.
// A state error of its own, so that a caller can tell "keyed with a bad text" from "never keyed"
// (no engine, 0x80070002) and from a bad key text (E_FAIL); nothing is enciphered in this state.
constexpr HRESULT kCipherNotKeyedStatus = StatusFromWin32Error(ERROR_INVALID_STATE);

// A plain record, allocated by its owner and keyed at most once.
class CCipherEngine {
public:
    CCipherEngine() = default;
    CCipherEngine(const CCipherEngine&) = delete;
    CCipherEngine& operator=(const CCipherEngine&) = delete;

    // E_INVALIDARG for a null text or a bit count outside 128 to 256, then 0x800704DF once keyed,
    // E_FAIL for a non-digit among the first ceil(bitCount / 4) characters.
    HRESULT InitFromKeyText(LPCSTR keyText, LONG bitCount);

    // sizeCode 0, 1, 2 selects 128, 192, 256 bits; the seed word gives key bytes 0 to 3.
    HRESULT InitFromSizeCode(DWORD seedWord, LONG sizeCode);

    // Whole blocks, input to output. E_INVALIDARG for a null pointer or a byte count that is
    // negative, not a multiple of 16 or above kMaxBytesPerCall, then kCipherNotKeyedStatus.
    HRESULT EncryptBlocks(const BYTE* input, LONG byteCount, BYTE* output) const;
    HRESULT DecryptBlocks(const BYTE* input, LONG byteCount, BYTE* output) const;

    enum class CipherMode : BYTE { None, ElectronicCodebook };

    // Nettle's key schedule serves both directions, so the engine keeps one: the deciphering
    // schedule is the enciphering one under a second name, and a single set-up keys both.
    twofish_ctx m_encryptKey{};
    const twofish_ctx& m_decryptKey = m_encryptKey;
    CipherMode m_cipher = CipherMode::None;
    BYTE m_initialised = 0;

private:
    HRESULT InitFromKey(const CKeyBytes& key);
    HRESULT RunBlocks(CipherDirection direction, const BYTE* input, LONG byteCount,
                      BYTE* output) const;
};

// The argument test shared by the engine and its holder.
HRESULT CheckBlockArguments(const BYTE* input, LONG byteCount, const BYTE* output);

} // namespace qaxutils
