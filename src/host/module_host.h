// The module as a product's program meets it: loaded with dlopen, reached only through its four
// entry points and the interface slots of the objects they hand out.
#pragma once

#include <memory>
#include <qaxutils/qaxutils.h>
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
    CInterfacePointer<TInterface> CreateObject(const CLSID& classId, const IID& interfaceId,
                                               HRESULT& status) const {
        void* object = nullptr;
        status = m_getClassObject(&classId, &interfaceId, &object);
        return CInterfacePointer<TInterface>(status >= 0 ? static_cast<TInterface*>(object)
                                                         : nullptr);
    }

    PFN_KelvoGetClassObject m_getClassObject = nullptr;
    PFN_KelvoModuleGetLockCount m_getLockCount = nullptr;
    PFN_KelvoGetClassIDArray m_getClassIdArray = nullptr;
    PFN_KelvoGetLibraryLocation m_getLibraryLocation = nullptr;

private:
    explicit CModuleHost(void* library) : m_library(library) {}
    void* m_library;
};

} // namespace qaxutils
