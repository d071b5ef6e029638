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
        {"C:\\dir\\prog.exe  a\tb  ", "C:\\dir\\prog.exe", {"a", "b"}},
        {"\"C:\\Program Files\\x\\un.exe\" /S", "C:\\Program Files\\x\\un.exe", {"/S"}},
        // The program's name runs to the first blank outside quotes: glued text is part of it.
        {"\"C:\\x\\un.exe\"/S", "C:\\x\\un.exe/S", {}},
        {"\"a b\"c d", "a bc", {"d"}},
        {"\"a b\"c\"d e\" f", "a bcd e", {"f"}},
        {"\"a b\"c\"d e", "a bcd e", {}},
        {"\"a\\\"b\" c", "a\\b c", {}}, // no escapes in the name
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

TEST(CommandLine, NamesNoProgramWithABlankFirstOrAnUnclosedQuote) {
    for (const char* line : {"", " prog", "\tprog a", "\"prog", "\"dir\\prog a b"}) {
        EXPECT_FALSE(qaxutils::posix::CProgramReadings(line).NamesAProgram()) << line;
    }
    for (const char* line : {"prog", "\"\"", "\"a b\"c", "a\"b"}) {
        EXPECT_TRUE(qaxutils::posix::CProgramReadings(line).NamesAProgram()) << line;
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
        {"/opt/My Product/un.sh  --quiet ",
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
