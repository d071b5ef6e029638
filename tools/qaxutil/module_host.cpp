#include "module_host.h"

#include <cstdio>
#include <dlfcn.h>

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

std::string DefaultModulePath() {
    return QAXUTILS_DEFAULT_MODULE;
}

std::unique_ptr<CModuleHost> LoadModuleOrReport(const std::string& modulePath) {
    std::string error;
    auto host = CModuleHost::Load(modulePath, error);
    if (host == nullptr) {
        std::fprintf(stderr, "qaxutil: cannot load the module %s: %s\n", modulePath.c_str(),
                     error.c_str());
    }
    return host;
}
