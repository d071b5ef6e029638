#include "module_command_line.h"

#include <cstdio>

namespace qaxutils {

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

} // namespace qaxutils
