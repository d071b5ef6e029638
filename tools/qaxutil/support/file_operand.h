// File names on the tool's command line: each is resolved once, as the options are parsed, so that
// every call of every command means the same file by it.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace qaxutils {

// Turns the name into the one that every call of this platform takes to mean the same file;
// returns empty, or why the name names no file. On Windows the private-profile calls look for a
// name without a folder in the Windows folder, while the file calls look in the working folder:
// there the name becomes its full path against the working folder. Elsewhere every call takes a
// relative name against the working folder, and the name stays as given.
std::string ResolveFileName(std::string& name);

// Makes the option's values file names, resolved as ResolveFileName resolves them; standard
// input's "-" stays where allowStandardInput says so.
CLI::Option* TakeFileNames(CLI::Option* option, bool allowStandardInput = false);

// A positional operand that names a file.
CLI::Option* AddFileOperand(CLI::App& command, const std::string& name, std::string& value,
                            const std::string& description);

} // namespace qaxutils
