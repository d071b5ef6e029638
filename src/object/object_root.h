// The base of every object: reference count, identity answers, the destroying slot and the
// construction hooks.
#pragma once

#include "object/identifier.h"

#include <qaxutils/qaxutils.h>

namespace qaxutils {

// The slot order is part of the binary interface: 0 to 2 the identity operations, 3 Destroy,
// 4 FinalRelease, 5 FinalConstruct. A virtual destructor would take two slots under the GCC ABI
// (complete and deleting), so the root has none: the most-derived layer fills slot 3, the one
// place that knows the object's full type.
class CObjectRoot : public IKelvoUnknown {
public:
    CObjectRoot() = default;
    CObjectRoot(const CObjectRoot&) = delete;
    CObjectRoot& operator=(const CObjectRoot&) = delete;

    // Answers only the identity interface, with the root pointer.
    HRESULT KELVO_CALL QueryInterface(GUID interfaceId, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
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
            Destroy();
        }
        return static_cast<ULONG>(count);
    }

    // Slot 3: runs the destructors of the whole object and frees its memory.
    virtual void KELVO_CALL Destroy() = 0;
    // Slot 4: the object model never calls it, but its slot is fixed for the clients.
    virtual void KELVO_CALL FinalRelease() {}
    // Slot 5: called once by the creation protocol.
    virtual HRESULT KELVO_CALL FinalConstruct() { return S_OK; }

    // The creation protocol's brief reference around FinalConstruct: never destroys.
    void AddTransientReference() noexcept { ++m_refCount; }
    void DropTransientReference() noexcept { --m_refCount; }

protected:
    // Objects are destroyed through Destroy only.
    ~CObjectRoot() = default;

private:
    LONG m_refCount = 0;
};

} // namespace qaxutils
