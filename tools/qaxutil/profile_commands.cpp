// Placeholder until the profile commands land.
#include "commands.h"

#include <cstdio>

int RunProfileCommand(const CommandArgs&) {
    std::fputs("qaxutil: the profile commands are not available in this build\n", stderr);
    return 2;
}
