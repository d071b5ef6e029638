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

CModuleCommandLine SplitModuleOption(const CommandArgs& args) {
    if (args.size() >= 2 && args[0] == "--module") {
        return {std::string(args[1]), CommandArgs(args.begin() + 2, args.end())};
    }
    // The library by its shared-object name, found through the run path.
    return {QAXUTILS_DEFAULT_MODULE, args};
}

std::unique_ptr<CModuleHost> LoadModuleOrReport(const CModuleCommandLine& commandLine) {
    std::string error;
    auto host = CModuleHost::Load(commandLine.m_modulePath, error);
    if (host == nullptr) {
        std::fprintf(stderr, "qaxutil: cannot load the module %s: %s\n",
                     commandLine.m_modulePath.c_str(), error.c_str());
    }
    return host;
}
