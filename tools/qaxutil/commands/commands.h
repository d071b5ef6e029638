// The subcommand groups of qaxutil. Each adds its subcommands to the tool's command line; the
// one given leaves its action, which fails by raising (command_failure.h).
#pragma once

#include "profile_command_support.h"
#include "tool_command_line.h"

#include <memory>
#include <string>

namespace qaxutils {

// The exit codes, as the tool's help gives them on every platform.
constexpr char kExitCodesHelp[] = "Exit codes: 0 done, 1 failed or not found, 2 usage, 3 no line "
                                  "of the profile reads under the key.";

// --key-file, --key-command, --key-wait and --format, on the root: taken at every level of the
// command line by the commands that read a profile, refused by the others.
std::shared_ptr<CProfileGroupOptions> AddProfileOptions(CLI::App& app);

// classes, location, launch-registered, launch-msi, uninstall: through the loaded module only,
// the one that *modulePath names when the command runs; uninstall takes the key options.
void AddModuleCommands(CLI::App& app, const std::string* modulePath,
                       const std::shared_ptr<CProfileGroupOptions>& options,
                       CCommandAction* chosen);

// profile ...: encrypted-profile authoring. Returns the group, to which the edit command is
// added where the platform can start an editor and make a key.
CProfileGroup AddProfileCommands(CLI::App& app,
                                 const std::shared_ptr<CProfileGroupOptions>& options,
                                 CCommandAction* chosen);

// profile edit.
void AddProfileEditCommand(const CProfileGroup& group);

// profile new-key.
void AddProfileNewKeyCommand(const CProfileGroup& group);

// platform: the platform information answers.
void AddPlatformCommand(CLI::App& app, CCommandAction* chosen);

} // namespace qaxutils
