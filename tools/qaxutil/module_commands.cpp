// Placeholder until the module commands land.
#include "commands.h"

#include <cstdio>

int RunModuleCommand(const CommandArgs&) {
    std::fputs("qaxutil: the module commands are not available in this build\n", stderr);
    return 2;
}
