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

// The ways of reading where the program ends, in the order Windows tries them when it starts a
// command line: a quoted program is read one way, the text up to the next quote; an unquoted one
// ends at its first blank, then at each later blank that ends a word, then at the end of the
// line (the well-known "C:\Program Files\..." search). The program's backslashes stay as written.
class CProgramReadings {
public:
    explicit CProgramReadings(std::string_view commandLine);

    // The reading at hand, a view into the command line; the first one to begin with.
    std::string_view Program() const { return m_text.substr(m_start, m_end - m_start); }
    // Moves on to the next longer reading; false, staying, when there is none.
    bool Next();
    // The command line with the program read as the reading at hand. Arguments follow the Windows
    // C runtime rules: 2n backslashes and a quote give n backslashes and toggle quoting, 2n+1 give
    // n and a literal quote, "" inside quotes gives a literal quote, other backslashes are literal.
    CCommandLine Split() const;

private:
    std::string_view m_text;
    std::size_t m_start = 0;
    std::size_t m_end = 0;
    bool m_quoted = false;
};

// The command line with its first reading of the program.
CCommandLine SplitCommandLine(std::string_view commandLine);

} // namespace qaxutils::posix
