#include "host/module_host.h"

#include <dlfcn.h>

namespace qaxutils {
namespace {
template <class TFunction>
bool FindEntryPoint(void* library, const char* name, TFunction& function, std::string& error) {
    function = reinterpret_cast<TFunction>(dlsym(library, name));
    if (function == nullptr) {
        error = std::string("the library has no entry point ") + name;
    }
    return function != nullptr;
}
} // namespace

std::unique_ptr<CModuleHost> CModuleHost::Load(const std::string& path, std::string& error) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "dlopen failed";
        return nullptr;
    }
    std::unique_ptr<CModuleHost> host(new CModuleHost(library));
    if (!FindEntryPoint(library, "KelvoGetClassObject", host->m_getClassObject, error) ||
        !FindEntryPoint(library, "KelvoModuleGetLockCount", host->m_getLockCount, error) ||
        !FindEntryPoint(library, "KelvoGetClassIDArray", host->m_getClassIdArray, error) ||
        !FindEntryPoint(library, "KelvoGetLibraryLocation", host->m_getLibraryLocation, error)) {
        return nullptr;
    }
    return host;
}

CModuleHost::~CModuleHost() {
    dlclose(m_library);
}

} // namespace qaxutils
