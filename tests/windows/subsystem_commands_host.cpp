// The subcommands of qaxutil that link the subsystems directly (profile, platform), built for
// Windows against the system's own operations. The module subcommands are left out: their loader
// is the POSIX one, and the Windows hosts here load the DLL themselves; so is profile edit,
// whose private folder and editor run are POSIX ones.
#include "commands.h"

int main(int argc, char** argv) {
    using namespace qaxutils;
    const auto app = MakeToolCommandLine("qaxutil: the profile and platform commands on Windows.");
    CCommandAction chosen;
    AddProfileCommands(*app, &chosen);
    AddPlatformCommand(*app, &chosen);
    return RunToolCommandLine(*app, argc, argv, chosen);
}
