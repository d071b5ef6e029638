// Owns a holder's engine: creates it on the first key set-up and keys it.
#pragma once

#include "cipher/cipher_engine.h"
#include "platform/win32.h"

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

protected:
    std::unique_ptr<CCipherEngine> m_engine;

private:
    CCipherEngine* ObtainEngine();
};

} // namespace qaxutils
