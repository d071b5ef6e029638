// The module subcommands' choice of library: --module PATH, or the one built with the tool.
#pragma once

#include "host/module_host.h"

#include <memory>
#include <string>

namespace qaxutils {

// The library built beside this tool, which the module commands load unless --module names
// another.
std::string DefaultModulePath();

// Loads the module; a failure that says why when it cannot.
std::unique_ptr<CModuleHost> LoadModule(const std::string& modulePath);

} // namespace qaxutils
