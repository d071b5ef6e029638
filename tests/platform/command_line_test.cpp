#include "platform/posix/process/command_line.h"

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
using qaxutils::posix::SplitCommandLine;

TEST(CommandLine, SplitsByTheWindowsRules) {
    struct Case {
        const char* line;
        std::string program;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"", "", {}},
        {"prog", "prog", {}},
        {"  C:\\dir\\prog.exe  a\tb  ", "C:\\dir\\prog.exe", {"a", "b"}},
        {"\"C:\\Program Files\\x\\un.exe\" /S", "C:\\Program Files\\x\\un.exe", {"/S"}},
        // The quoted program ends at its closing quote; what follows starts the arguments.
        {"\"a b\"c d", "a b", {"c", "d"}},
        {"\"unclosed program", "unclosed program", {}},
        {"p \"two words\" x", "p", {"two words", "x"}},
        {"p a\\\\\\\"b", "p", {"a\\\"b"}},   // 2n+1 backslashes: literal quote
        {"p a\\\\\"b c\"", "p", {"a\\b c"}}, // 2n backslashes: quoting toggles
        {"p a\\b\\\\c", "p", {"a\\b\\\\c"}}, // backslashes without a quote stay
        {"p \"a\"\"b\"", "p", {"a\"b"}},     // "" inside quotes: a literal quote
        {"p \"\"", "p", {""}},               // an empty quoted argument
        {"p tail\\", "p", {"tail\\"}},
    };
    for (const Case& c : cases) {
        const auto split = SplitCommandLine(c.line);
        EXPECT_EQ(split.m_program, c.program) << c.line;
        EXPECT_EQ(split.m_arguments, c.arguments) << c.line;
    }
}
} // namespace

} // namespace qaxutils
