// Placeholder until the platform commands land.
#include "commands.h"

#include <cstdio>

int RunPlatformCommand(const CommandArgs&) {
    std::fputs("qaxutil: the platform commands are not available in this build\n", stderr);
    return 2;
}
