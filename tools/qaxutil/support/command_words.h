// POSIX: a command the user gives as one text (--key-command, $VISUAL, $EDITOR), split into its
// words the way a shell splits plain words and quotes, so that it runs without a shell.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qaxutils {

// Blanks between words, '...' taken as it stands, "..." with \" and \\ inside, \ before any
// other character. Nothing is expanded. Nullopt on a quote that is not closed.
std::optional<std::vector<std::string>> SplitCommandWords(const std::string& command);

} // namespace qaxutils
