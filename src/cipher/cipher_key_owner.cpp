#include "cipher/cipher_key_owner.h"

#include <new>

namespace qaxutils {

CCipherKeyOwner::~CCipherKeyOwner() = default;

CCipherEngine* CCipherKeyOwner::ObtainEngine() {
    if (!m_engine) {
        m_engine.reset(new (std::nothrow) CCipherEngine);
    }
    return m_engine.get();
}

HRESULT CCipherKeyOwner::SetKeyFromText(LPCSTR keyText, LONG bitCount) {
    CCipherEngine* engine = ObtainEngine();
    return engine == nullptr ? E_OUTOFMEMORY : engine->InitFromKeyText(keyText, bitCount);
}

HRESULT CCipherKeyOwner::SetKeyFromSizeCode(DWORD seedWord, LONG sizeCode) {
    CCipherEngine* engine = ObtainEngine();
    return engine == nullptr ? E_OUTOFMEMORY : engine->InitFromSizeCode(seedWord, sizeCode);
}

void CCipherKeyOwner::ReleaseEngine() {
    m_engine.reset();
}

} // namespace qaxutils
