// The tool's command line over CLI11: generated help at every level, the version, and the exit
// codes (0 done, 1 failed or not found, 2 usage).
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <string>

namespace qaxutils {

// What the parsed subcommand does; its result is the exit code.
using CCommandAction = std::function<int()>;

// The root of the tool's commands: -h/--help and --version on it, "usage:" in its help.
std::unique_ptr<CLI::App> MakeToolCommandLine(const std::string& description);

// Makes the subcommand leave its action in *chosen when it is the one given.
void SetCommandAction(CLI::App& command, CCommandAction* chosen, CCommandAction action);

// A positional operand, named in capitals in the usage.
CLI::Option* AddOperand(CLI::App& command, const std::string& name, std::string& value,
                        const std::string& description);

// Raised by an action for a usage problem found after parsing: reported as parse errors are, exit
// 2, but without the usage after it, which would bury the one line that matters.
[[noreturn]] void FailUsage(const std::string& problem);

// Parses and runs the chosen action. Help and version go to stdout with exit 0; a usage error
// goes to stderr with the usage of the subcommand it concerns, exit 2.
int RunToolCommandLine(CLI::App& app, int argc, char** argv, const CCommandAction& chosen);

} // namespace qaxutils
