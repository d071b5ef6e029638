// qaxutil.exe: the subcommands that link the subsystems directly (profile, platform), over the
// system's own operations (windows_tool.cmake says what is left out and why).
#include "commands.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

int main(int argc, char** argv) {
    using namespace qaxutils;
    // Standard input byte for byte, as on Linux: text mode would drop every CR and end the input
    // at the first Ctrl+Z byte.
    _setmode(_fileno(stdin), _O_BINARY);
    const auto app = MakeToolCommandLine(
        std::string("qaxutil: the profile and platform commands on Windows.\n") + kExitCodesHelp);
    CCommandAction chosen;
    const CProfileGroup profile = AddProfileCommands(*app, AddProfileOptions(*app), &chosen);
    AddProfileEditCommand(profile);
    AddProfileNewKeyCommand(profile);
    AddPlatformCommand(*app, &chosen);
    return RunToolCommandLine(*app, argc, argv, chosen);
}
