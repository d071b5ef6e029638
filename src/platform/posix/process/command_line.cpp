// POSIX implementation of the Windows command-line splitting rules.
#include "platform/posix/process/command_line.h"

#include <algorithm>

namespace qaxutils::posix {
namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    return at;
}

std::size_t SkipWord(std::string_view text, std::size_t at) {
    while (at < text.size() && !IsBlank(text[at])) {
        ++at;
    }
    return at;
}

// The C runtime reads the program's name apart from its arguments: quotes only keep blanks in
// it and are dropped; backslashes are plain characters.
std::string ReadProgramName(std::string_view text, std::size_t& at) {
    std::string name;
    bool quoted = false;
    for (; at < text.size() && (quoted || !IsBlank(text[at])); ++at) {
        if (text[at] == '"') {
            quoted = !quoted;
        } else {
            name.push_back(text[at]);
        }
    }
    return name;
}

std::string ReadArgument(std::string_view text, std::size_t& at) {
    std::string argument;
    bool quoted = false;
    while (at < text.size() && (quoted || !IsBlank(text[at]))) {
        std::size_t backslashes = 0;
        while (at < text.size() && text[at] == '\\') {
            ++backslashes, ++at;
        }
        if (at < text.size() && text[at] == '"') {
            argument.append(backslashes / 2, '\\');
            if (backslashes % 2 == 1) {
                argument.push_back('"');
                ++at;
            } else if (quoted && at + 1 < text.size() && text[at + 1] == '"') {
                argument.push_back('"');
                at += 2;
            } else {
                quoted = !quoted;
                ++at;
            }
        } else if (backslashes > 0) {
            argument.append(backslashes, '\\');
        } else if (at < text.size()) {
            argument.push_back(text[at++]);
        }
    }
    return argument;
}
} // namespace

CProgramReadings::CProgramReadings(std::string_view commandLine) : m_text(commandLine) {
    m_quoted = !m_text.empty() && m_text.front() == '"';
    if (m_quoted) {
        m_start = 1;
        m_end = std::min(m_text.find('"', m_start), m_text.size());
        m_namesAProgram = m_end < m_text.size();
    } else {
        m_end = SkipWord(m_text, 0);
        m_namesAProgram = m_end > 0;
    }
}

bool CProgramReadings::Next() {
    const std::size_t nextWord = SkipBlanks(m_text, m_end);
    if (m_quoted || nextWord == m_text.size()) {
        return false;
    }
    m_end = SkipWord(m_text, nextWord);
    return true;
}

CCommandLine CProgramReadings::Split() const {
    CCommandLine result;
    std::size_t at = m_end;
    if (m_quoted) {
        at = 0;
        result.m_program = ReadProgramName(m_text, at);
    } else {
        result.m_program = Program();
    }
    while ((at = SkipBlanks(m_text, at)) < m_text.size()) {
        result.m_arguments.push_back(ReadArgument(m_text, at));
    }
    return result;
}

CCommandLine SplitCommandLine(std::string_view commandLine) {
    return CProgramReadings(commandLine).Split();
}

} // namespace qaxutils::posix
