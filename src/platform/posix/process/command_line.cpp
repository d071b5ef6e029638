// POSIX implementation of the Windows command-line splitting rules.
#include "platform/posix/process/command_line.h"

namespace qaxutils::posix {
namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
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

CCommandLine SplitCommandLine(std::string_view text) {
    CCommandLine result;
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    if (at < text.size() && text[at] == '"') {
        const std::size_t close = text.find('"', at + 1);
        const std::size_t end = close == std::string_view::npos ? text.size() : close;
        result.m_program = text.substr(at + 1, end - at - 1);
        at = close == std::string_view::npos ? end : close + 1;
    } else {
        const std::size_t start = at;
        while (at < text.size() && !IsBlank(text[at])) {
            ++at;
        }
        result.m_program = text.substr(start, at - start);
    }
    while (true) {
        while (at < text.size() && IsBlank(text[at])) {
            ++at;
        }
        if (at >= text.size()) {
            break;
        }
        result.m_arguments.push_back(ReadArgument(text, at));
    }
    return result;
}

} // namespace qaxutils::posix
