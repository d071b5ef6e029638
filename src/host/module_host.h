// The module as a product's program meets it: loaded with dlopen, reached only through its four
// entry points and the interface slots of the objects they hand out.
#pragma once

#include "module/entry_points.h"

#include <memory>
#include <string>

namespace qaxutils {

// An interface pointer that is released when it goes.
template <class TInterface>
struct CInterfaceRelease {
    void operator()(TInterface* object) const noexcept { object->Release(); }
};
template <class TInterface>
using CInterfacePointer = std::unique_ptr<TInterface, CInterfaceRelease<TInterface>>;

class CModuleHost {
public:
    // Null, with the reason in `error`, when the library cannot be loaded or lacks an entry point.
    static std::unique_ptr<CModuleHost> Load(const std::string& path, std::string& error);
    CModuleHost(const CModuleHost&) = delete;
    CModuleHost& operator=(const CModuleHost&) = delete;
    ~CModuleHost();

    // A new object of the class through KelvoGetClassObject; null with the status on failure.
    template <class TInterface>
    CInterfacePointer<TInterface> CreateObject(const CLSID& classId, HRESULT& status) const {
        void* object = nullptr;
        status = m_getClassObject(&classId, &TInterface::kInterfaceId, &object);
        return CInterfacePointer<TInterface>(status >= 0 ? static_cast<TInterface*>(object)
                                                         : nullptr);
    }

    decltype(&KelvoGetClassObject) m_getClassObject = nullptr;
    decltype(&KelvoModuleGetLockCount) m_getLockCount = nullptr;
    decltype(&KelvoGetClassIDArray) m_getClassIdArray = nullptr;
    decltype(&KelvoGetLibraryLocation) m_getLibraryLocation = nullptr;

private:
    explicit CModuleHost(void* library) : m_library(library) {}
    void* m_library;
};

} // namespace qaxutils
