// Placeholder until the uninstall commands land.
#include "commands.h"

#include <cstdio>

int RunUninstallCommand(const CommandArgs&) {
    std::fputs("qaxutil: the uninstall commands are not available in this build\n", stderr);
    return 2;
}
