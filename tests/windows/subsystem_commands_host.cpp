// The subcommands of qaxutil that link the subsystems directly (profile, platform), built for
// Windows against the system's own operations. The module subcommands are left out: their loader
// is the POSIX one, and the Windows hosts here load the DLL themselves.
#include "commands.h"

#include <cstdio>

namespace qaxutils {} // namespace qaxutils

int main(int argc, char** argv) {
    using namespace qaxutils;
    const CommandArgs args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "profile") {
        return RunProfileCommand(args);
    }
    if (!args.empty() && args[0] == "platform") {
        return RunPlatformCommand(args);
    }
    std::fputs("usage: qaxutil profile SUBCOMMAND ... | qaxutil platform\n", stderr);
    return 2;
}
