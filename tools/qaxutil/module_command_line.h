// The module subcommands' choice of library: --module PATH, or the one built with the tool.
#pragma once

#include "commands.h"
#include "host/module_host.h"

#include <memory>
#include <string>

namespace qaxutils {

// The words of a module command: the library to load (--module PATH, or the one built with the
// tool) and the rest, the subcommand's name first.
struct CModuleCommandLine {
    std::string m_modulePath;
    CommandArgs m_words;
};
CModuleCommandLine SplitModuleOption(const CommandArgs& args);

// Loads the command line's module, saying why on stderr when it cannot.
std::unique_ptr<CModuleHost> LoadModuleOrReport(const CModuleCommandLine& commandLine);

} // namespace qaxutils
