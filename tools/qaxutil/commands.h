// The subcommand groups of qaxutil. Each takes the words after the program name, its own
// subcommand name first, and returns the exit code: 0 success, 1 operation failed, 2 usage.
#pragma once

#include <string_view>
#include <vector>

namespace qaxutils {

using CommandArgs = std::vector<std::string_view>;

// classes, location, launch-registered, launch-msi: through the loaded module only.
int RunModuleCommand(const CommandArgs& args);
// uninstall: the profile-driven operations, through the loaded module only.
int RunUninstallCommand(const CommandArgs& args);
// profile ...: encrypted-profile authoring.
int RunProfileCommand(const CommandArgs& args);
// platform: the platform information answers.
int RunPlatformCommand(const CommandArgs& args);

} // namespace qaxutils
