// qaxutil platform as a user runs it: a real process printing the eleven answers in slot order.
#include "platforminfo/platform_queries.h"

#include <cstdio>
#include <regex>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
struct CommandResult {
    std::string m_output;
    int m_exitCode = -1;
};

CommandResult RunTool(const std::string& arguments) {
    CommandResult result;
    FILE* pipe = popen((std::string(QAXUTIL_PATH) + " " + arguments + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start " << QAXUTIL_PATH;
        return result;
    }
    char chunk[256];
    while (std::fgets(chunk, sizeof(chunk), pipe) != nullptr) {
        result.m_output += chunk;
    }
    const int status = pclose(pipe);
    result.m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(PlatformCommand, PrintsTheElevenAnswersInSlotOrder) {
    std::string pattern = "GetPlatformCode: [0-6]\n";
    for (const CNamedPlatformQuery& query : kPlatformYesNoQueries) {
        pattern += std::string(query.m_name) + ": (yes|no)\n";
    }
    const CommandResult result = RunTool("platform");
    EXPECT_EQ(result.m_exitCode, 0);
    EXPECT_TRUE(std::regex_match(result.m_output, std::regex(pattern))) << result.m_output;
}

TEST(PlatformCommand, ExtraWordsAreAUsageError) {
    const CommandResult result = RunTool("platform extra");
    EXPECT_EQ(result.m_exitCode, 2);
    EXPECT_EQ(result.m_output, "");
}
} // namespace

} // namespace qaxutils
