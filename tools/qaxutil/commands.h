// The subcommand groups of qaxutil. Each adds its subcommands to the tool's command line; the
// one given leaves its action, which fails by raising (command_failure.h).
#pragma once

#include "profile_command_support.h"
#include "tool_command_line.h"

#include <string>

namespace qaxutils {

// classes, location, launch-registered, launch-msi, uninstall: through the loaded module only,
// the one that *modulePath names when the command runs.
void AddModuleCommands(CLI::App& app, const std::string* modulePath, CCommandAction* chosen);

// profile ...: encrypted-profile authoring. Returns the group, to which the edit command is
// added where the platform can start an editor.
CProfileGroup AddProfileCommands(CLI::App& app, CCommandAction* chosen);

// profile edit.
void AddProfileEditCommand(const CProfileGroup& group);

// platform: the platform information answers.
void AddPlatformCommand(CLI::App& app, CCommandAction* chosen);

} // namespace qaxutils
