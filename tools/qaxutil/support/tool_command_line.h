// The tool's command line over CLI11: generated help at every level, the version, and the one
// place where failures end (exit codes in command_failure.h).
#pragma once

#include "command_failure.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qaxutils {

// What the parsed subcommand does. It fails by raising a CCommandFailure (or FailUsage); it is
// done when it returns.
using CCommandAction = std::function<void()>;

// The root of the tool's commands: -h/--help and --version on it, "usage:" in its help.
std::unique_ptr<CLI::App> MakeToolCommandLine(const std::string& description);

// Makes the subcommand leave its action in *chosen when it is the one given.
void SetCommandAction(CLI::App& command, CCommandAction* chosen, CCommandAction action);

// A positional operand, named in capitals in the usage.
CLI::Option* AddOperand(CLI::App& command, const std::string& name, std::string& value,
                        const std::string& description);

// Raised by an action for a usage problem found after parsing: reported as parse errors are.
[[noreturn]] void FailUsage(const std::string& problem);

// Writes to standard output, checked: a failed write fails the command with its cause, except
// for a reader that went away (a closed pipe), which ends the tool quietly as other tools end.
// Every command's output goes through here.
void WriteOutput(std::string_view text);

// Parses and runs the chosen action; returns the exit code. Help and version go to stdout with
// exit 0; a usage error goes to stderr with the usage of the subcommand it concerns, exit 2.
// Every failure the action raises, of whatever type, is printed here once. Standard output is
// flushed and checked as WriteOutput checks it.
int RunToolCommandLine(CLI::App& app, int argc, char** argv, const CCommandAction& chosen);

} // namespace qaxutils
