#include "module_command_line.h"

#include <cstdio>

namespace qaxutils {

std::string DefaultModulePath() {
    // The library by its shared-object name, found through the run path.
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

} // namespace qaxutils
