// POSIX layer: splitting a Windows command line into a program and its arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qaxutils::posix {

struct CCommandLine {
    // The program's name as its C runtime reads it (its argv[0]), backslashes as written.
    std::string m_program;
    std::vector<std::string> m_arguments;
};

// The ways of reading which file the command line starts, in the order Windows tries them: a
// quoted program is read one way, the text up to the next quote; an unquoted one ends at its first
// blank, then at each later blank that ends a word, then at the end of the line (the well-known
// "C:\Program Files\..." search). The program's backslashes stay as written.
class CProgramReadings {
public:
    explicit CProgramReadings(std::string_view commandLine);

    // False when the line names no program at all: it is empty, starts with a blank, or its
    // opening quote is never closed. Windows starts nothing for such a line.
    bool NamesAProgram() const { return m_namesAProgram; }
    bool IsQuoted() const { return m_quoted; }
    // The reading at hand, a view into the command line; the first one to begin with.
    std::string_view Program() const { return m_text.substr(m_start, m_end - m_start); }
    // Moves on to the next longer reading; false, staying, when there is none.
    bool Next();
    // The command line as the started program's C runtime splits it, with the program read as the
    // reading at hand. A quoted program's name ends at the first blank outside quotes, so text
    // glued to its closing quote belongs to the name; the longer readings of an unquoted program
    // are the name as a whole. Arguments: 2n backslashes and a quote give n backslashes and toggle
    // quoting, 2n+1 give n and a literal quote, "" inside quotes gives a literal quote, other
    // backslashes are literal.
    CCommandLine Split() const;

private:
    std::string_view m_text;
    std::size_t m_start = 0;
    std::size_t m_end = 0;
    bool m_quoted = false;
    bool m_namesAProgram = false;
};

// The command line with its first reading of the program.
CCommandLine SplitCommandLine(std::string_view commandLine);

} // namespace qaxutils::posix
