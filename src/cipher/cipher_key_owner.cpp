#include "cipher/cipher_key_owner.h"

#include <atomic>
#include <new>

namespace qaxutils {

CCipherKeyOwner::~CCipherKeyOwner() = default;

void CCipherKeyOwner::StartKeyGeneration() {
    static std::atomic<std::uint64_t> s_generations{0};
    m_keyGeneration = ++s_generations;
}

CCipherEngine* CCipherKeyOwner::ObtainEngine() {
    if (!m_engine) {
        m_engine.reset(new (std::nothrow) CCipherEngine);
    }
    return m_engine.get();
}

HRESULT CCipherKeyOwner::SetKeyFromText(LPCSTR keyText, LONG bitCount) {
    StartKeyGeneration();
    CCipherEngine* engine = ObtainEngine();
    return engine == nullptr ? E_OUTOFMEMORY : engine->InitFromKeyText(keyText, bitCount);
}

HRESULT CCipherKeyOwner::SetKeyFromSizeCode(DWORD seedWord, LONG sizeCode) {
    StartKeyGeneration();
    CCipherEngine* engine = ObtainEngine();
    return engine == nullptr ? E_OUTOFMEMORY : engine->InitFromSizeCode(seedWord, sizeCode);
}

void CCipherKeyOwner::ReleaseEngine() {
    StartKeyGeneration();
    m_engine.reset();
}

} // namespace qaxutils
