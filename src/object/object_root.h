// The base of every object: reference count, identity answers and the construction hooks.
#pragma once

#include "object/identifier.h"

#include <qaxutils/qaxutils.h>

class CObjectRoot : public IKelvoUnknown {
public:
    CObjectRoot() = default;
    CObjectRoot(const CObjectRoot&) = delete;
    CObjectRoot& operator=(const CObjectRoot&) = delete;

    // Answers only the identity interface, with the root pointer.
    HRESULT KELVO_CALL QueryInterface(GUID interfaceId, void** object) override {
        if (!AreIdsEqual(interfaceId, IID_IKelvoUnknown)) {
            return E_NOINTERFACE;
        }
        *object = static_cast<IKelvoUnknown*>(this);
        AddRef();
        return S_OK;
    }

    // Plain, not atomic: one object is used by one thread at a time.
    ULONG KELVO_CALL AddRef() override { return static_cast<ULONG>(++m_refCount); }

    ULONG KELVO_CALL Release() override {
        const LONG count = --m_refCount;
        if (count == 0) {
            delete this;
        }
        return static_cast<ULONG>(count);
    }

    virtual ~CObjectRoot() = default;
    virtual void FinalRelease() {}
    virtual HRESULT FinalConstruct() { return S_OK; }

    // The creation protocol's brief reference around FinalConstruct: never destroys.
    void AddTransientReference() noexcept { ++m_refCount; }
    void DropTransientReference() noexcept { --m_refCount; }

private:
    LONG m_refCount = 0;
};
