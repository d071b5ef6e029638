// The creatable wrapper and the creation protocol that class-table creators follow.
#pragma once

#include "object/module_lock_count.h"
#include "object/object_root.h"

#include <new>

namespace qaxutils {

// Most-derived layer of a creatable class: counts the object in the module lock count for as
// long as it lives, and fills the root's destroying slot. Adds no fields.
template <class T>
class CCreatable final : public T {
public:
    CCreatable() { InterlockedIncrement(&g_moduleLockCount); }
    void KELVO_CALL Destroy() override { delete this; }

private:
    ~CCreatable() { InterlockedDecrement(&g_moduleLockCount); }
};

// Most-derived layer of a class that does not count in the module lock count: it only fills the
// root's destroying slot.
template <class T>
class CUncounted final : public T {
public:
    void KELVO_CALL Destroy() override { delete this; }

private:
    ~CUncounted() = default;
};

// Builds an object with a reference count of 0, or none and the status that stopped it.
// TMostDerived is the class that is allocated: the creatable wrapper, or CUncounted<T> for a
// class that does not count in the module lock count.
template <class T, class TMostDerived = CCreatable<T>>
HRESULT CreateInstance(T** instance) {
    *instance = nullptr;
    T* object = new (std::nothrow) TMostDerived();
    if (object == nullptr) {
        return E_OUTOFMEMORY;
    }
    object->AddTransientReference();
    const HRESULT status = object->FinalConstruct();
    object->DropTransientReference();
    if (status != S_OK) {
        object->Destroy();
        return status;
    }
    *instance = object;
    return S_OK;
}

// The class-table creator: a new object per call, handed out through QueryInterface.
template <class T, class TMostDerived = CCreatable<T>>
HRESULT KELVO_CALL CreateObject(const GUID* interfaceId, void** object) {
    T* instance = nullptr;
    const HRESULT created = CreateInstance<T, TMostDerived>(&instance);
    if (instance == nullptr) {
        return created;
    }
    const HRESULT status = instance->QueryInterface(*interfaceId, object);
    if (status < 0) {
        // Nobody holds a reference yet, so Release would not do.
        instance->Destroy();
    }
    return status;
}

} // namespace qaxutils
