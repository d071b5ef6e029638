// Owns a holder's engine: creates it on the first key set-up and keys it.
#pragma once

#include "cipher/cipher_engine.h"
#include "platform/win32.h"

#include <cstdint>
#include <memory>

namespace qaxutils {

class CCipherKeyOwner {
public:
    CCipherKeyOwner() = default;
    CCipherKeyOwner(const CCipherKeyOwner&) = delete;
    CCipherKeyOwner& operator=(const CCipherKeyOwner&) = delete;
    virtual ~CCipherKeyOwner();

    // Both create the engine if there is none (E_OUTOFMEMORY when that fails) and forward to its
    // set-up. A failed set-up leaves the engine in place and unkeyed, so it may be tried again.
    HRESULT SetKeyFromText(LPCSTR keyText, LONG bitCount);
    HRESULT SetKeyFromSizeCode(DWORD seedWord, LONG sizeCode);

    // Drops the engine and with it the key; the next set-up starts from a fresh engine.
    void ReleaseEngine();

    // A number that no other key of the process shares, which changes with every set-up and
    // release: what was made under one key can tell it is stale.
    std::uint64_t KeyGeneration() const { return m_keyGeneration; }

protected:
    std::unique_ptr<CCipherEngine> m_engine;

private:
    CCipherEngine* ObtainEngine();
    void StartKeyGeneration();

    std::uint64_t m_keyGeneration = 0;
};

} // namespace qaxutils
