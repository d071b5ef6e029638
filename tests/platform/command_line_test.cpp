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
TEST(CommandLine, ReadsAnUnquotedProgramEndingAtEachBlankInTurn) {
    struct Case {
        const char* line;
        std::vector<std::string> programs;
        std::vector<std::string> lastArguments; // with the longest reading
    };
    const Case cases[] = {
        {"", {""}, {}},
        {"prog", {"prog"}, {}},
        {" /opt/My Product/un.sh  --quiet ",
         {"/opt/My", "/opt/My Product/un.sh", "/opt/My Product/un.sh  --quiet"},
         {}},
        {"a\tb \"c d\"", {"a", "a\tb", "a\tb \"c", "a\tb \"c d\""}, {}},
        // A quoted program is read one way only.
        {"\"C:\\My Dir\\un.exe\" /S x", {"C:\\My Dir\\un.exe"}, {"/S", "x"}},
    };
    for (const Case& c : cases) {
        qaxutils::posix::CProgramReadings readings(c.line);
        std::vector<std::string> programs{std::string(readings.Program())};
        EXPECT_EQ(readings.Split().m_program, programs.front()) << c.line;
        while (readings.Next()) {
            programs.emplace_back(readings.Program());
        }
        EXPECT_EQ(programs, c.programs) << c.line;
        EXPECT_EQ(readings.Split().m_arguments, c.lastArguments) << c.line;
    }
    // The arguments that follow a shorter reading.
    qaxutils::posix::CProgramReadings readings("/opt/My Product/un.sh --quiet \"a b\"");
    ASSERT_TRUE(readings.Next());
    EXPECT_EQ(readings.Split().m_arguments, (std::vector<std::string>{"--quiet", "a b"}));
}
} // namespace

} // namespace qaxutils
