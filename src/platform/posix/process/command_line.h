// POSIX layer: splitting a Windows command line into a program and its arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qaxutils::posix {

struct CCommandLine {
    std::string m_program;
    std::vector<std::string> m_arguments;
};

// The program is the quoted text up to the next quote, or the first blank-delimited token; its
// backslashes stay as written. Arguments follow the Windows C runtime rules: 2n backslashes and
// a quote give n backslashes and toggle quoting, 2n+1 give n and a literal quote, "" inside
// quotes gives a literal quote, other backslashes are literal.
CCommandLine SplitCommandLine(std::string_view commandLine);

} // namespace qaxutils::posix
