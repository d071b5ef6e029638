// qaxutil.exe: the subcommands that link the subsystems directly (profile, platform), over the
// system's own operations (windows_tool.cmake says what is left out and why).
#include "commands.h"

int main(int argc, char** argv) {
    using namespace qaxutils;
    const auto app = MakeToolCommandLine("qaxutil: the profile and platform commands on Windows.");
    CCommandAction chosen;
    const CProfileGroup profile = AddProfileCommands(*app, &chosen);
    AddProfileNewKeyCommand(profile);
    AddPlatformCommand(*app, &chosen);
    return RunToolCommandLine(*app, argc, argv, chosen);
}
