// POSIX layer: text from callers made safe to write to a terminal.
#pragma once

#include <string>
#include <string_view>

namespace qaxutils::posix {

// The text as it may be shown on a terminal: line ends ("\n", "\r\n") and tabs stay; every other
// control character (C0, DEL and C1) and every byte that is not well-formed UTF-8 is shown as
// \xHH, so that no escape sequence in the text reaches the terminal.
std::string EscapedForTerminal(std::string_view text);

// The text without blanks (spaces, tabs, line ends) at either end, as an answer is read.
std::string Trimmed(std::string text);

} // namespace qaxutils::posix
