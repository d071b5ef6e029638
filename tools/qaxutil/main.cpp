// qaxutil: host of the module and authoring tool for encrypted profiles.
#include "commands.h"

#include <cstdio>
#include <string_view>

namespace qaxutils {
namespace {
struct CCommandGroup {
    std::string_view m_name;
    int (*m_run)(const CommandArgs&);
};

constexpr CCommandGroup kGroups[] = {
    {"classes", RunModuleCommand},           {"location", RunModuleCommand},
    {"launch-registered", RunModuleCommand}, {"launch-msi", RunModuleCommand},
    {"uninstall", RunUninstallCommand},      {"profile", RunProfileCommand},
    {"platform", RunPlatformCommand},
};

int PrintUsage() {
    std::fputs("usage: qaxutil [--module PATH] classes | location | launch-registered ... |\n"
               "               launch-msi ... | uninstall ...\n"
               "       qaxutil profile SUBCOMMAND ...\n"
               "       qaxutil platform\n"
               "       qaxutil --version\n",
               stderr);
    return 2;
}
} // namespace
} // namespace qaxutils

int main(int argc, char** argv) {
    using namespace qaxutils;
    const CommandArgs args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--version") {
        std::puts("qaxutil " QAXUTILS_VERSION);
        return 0;
    }
    // A leading --module PATH belongs to the module commands, which read it themselves.
    const std::size_t nameAt = args.size() >= 2 && args[0] == "--module" ? 2 : 0;
    if (args.size() <= nameAt) {
        return PrintUsage();
    }
    for (const CCommandGroup& group : kGroups) {
        if (args[nameAt] == group.m_name) {
            return group.m_run(args);
        }
    }
    return PrintUsage();
}
