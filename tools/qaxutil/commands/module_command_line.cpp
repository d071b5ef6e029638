#include "module_command_line.h"

#include "command_failure.h"

namespace qaxutils {

std::string DefaultModulePath() {
    // The library by its shared-object name, found through the run path.
    return QAXUTILS_DEFAULT_MODULE;
}

std::unique_ptr<CModuleHost> LoadModule(const std::string& modulePath) {
    std::string error;
    auto host = CModuleHost::Load(modulePath, error);
    if (host == nullptr) {
        Fail("cannot load the module " + modulePath + ": " + error);
    }
    return host;
}

} // namespace qaxutils
