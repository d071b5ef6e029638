// A class made of the object root and one operation interface, and the QueryInterface that
// every such class shares.
#pragma once

#include "object/object_root.h"

namespace qaxutils {

// TInterface derives from IKelvoUnknown; kInterfaceId is its identifier, one object of the
// program (the public header's IID_ constants are).
template <class TInterface, const IID& kInterfaceId>
class CObjectWithInterface : public CObjectRoot, public TInterface {
public:
    HRESULT KELVO_CALL QueryInterface(GUID interfaceId, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (AreIdsEqual(interfaceId, kInterfaceId)) {
            *object = static_cast<TInterface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return CObjectRoot::QueryInterface(interfaceId, object);
    }
    // The interface's identity slots act on the root's count.
    ULONG KELVO_CALL AddRef() override { return CObjectRoot::AddRef(); }
    ULONG KELVO_CALL Release() override { return CObjectRoot::Release(); }

protected:
    ~CObjectWithInterface() = default;
};

} // namespace qaxutils
