// qaxutil: host of the module and authoring tool for encrypted profiles.
#include "commands.h"
#include "module_command_line.h"

int main(int argc, char** argv) {
    using namespace qaxutils;
    const auto app = MakeToolCommandLine(
        std::string("qaxutil: host of the QAXUTILS module and authoring tool for encrypted "
                    "profiles.\n") +
        kExitCodesHelp);
    std::string modulePath = DefaultModulePath();
    app->add_option("--module", modulePath,
                    "the library that the module commands load (default: " + modulePath +
                        ", found through the tool's run path)")
        ->type_name("PATH");
    CCommandAction chosen;
    const auto profileOptions = AddProfileOptions(*app);
    AddModuleCommands(*app, &modulePath, profileOptions, &chosen);
    const CProfileGroup profile = AddProfileCommands(*app, profileOptions, &chosen);
    AddProfileEditCommand(profile);
    AddProfileNewKeyCommand(profile);
    AddPlatformCommand(*app, &chosen);
    // Set last: subcommands take the footer of their parent as they are made.
    app->footer(
        "'qaxutil COMMAND --help' gives a command's usage; 'qaxutil profile --help' lists "
        "the profile commands (new-key, set, get, list, export, import, edit, rekey, ...).");
    return RunToolCommandLine(*app, argc, argv, chosen);
}
