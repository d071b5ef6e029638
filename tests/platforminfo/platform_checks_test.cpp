// The checks run at every call: administrator, console session, double-byte character sets.
// Each case runs in a fresh process on the default system (NT 5.1, so Terminal Services are
// present and both checks go all the way), and every case must hand back all it acquired.
#include "platform_answers.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
namespace control = qaxutils::control;

struct CheckCase {
    const char* m_name;
    std::function<void()> m_arrange;
    bool m_expected;
};

void ExpectCheck(const char* query, const CheckCase& testCase) {
    const PlatformAnswers answers = ObserveFirstInstance(testCase.m_arrange);
    EXPECT_EQ(AnswerOf(answers, query), testCase.m_expected ? 1 : 0)
        << query << ", " << testCase.m_name << ": " << Describe(answers);
    EXPECT_TRUE(answers.m_releasedEverything) << query << ", " << testCase.m_name;
}

const control::CTokenGroup kEveryone{"S-1-1-0"};
const control::CTokenGroup kAdministrators{"S-1-5-32-544"};

// Filler groups and then Administrators, sized so that the token's group list needs exactly
// `bytes` (a multiple of 4): each filler SID is 16 bytes, and some get one more sub-authority.
std::vector<control::CTokenGroup> GroupsNeeding(std::size_t bytes) {
    const std::size_t groupSize = sizeof(SID_AND_ATTRIBUTES) + 16;
    std::size_t size = offsetof(TOKEN_GROUPS, Groups) + groupSize;
    std::vector<control::CTokenGroup> groups;
    for (int rid = 1000; size + groupSize <= bytes; ++rid, size += groupSize) {
        groups.push_back({"S-1-5-21-" + std::to_string(rid)});
    }
    for (std::size_t index = 0; size < bytes; ++index, size += 4) {
        groups.at(index).m_sid += "-7";
    }
    groups.push_back(kAdministrators);
    return groups;
}

DWORD TokenGroupsSize() {
    HANDLE token = nullptr;
    DWORD needed = 0;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        GetTokenInformation(token, TokenGroups, nullptr, 0, &needed);
        CloseHandle(token);
    }
    return needed;
}

TEST(PlatformChecks, AdministratorNeedsTheGroupInAReadableToken) {
    for (const std::size_t bytes : {4096u, 4100u}) {
        control::SetTokenGroups(GroupsNeeding(bytes));
        ASSERT_EQ(TokenGroupsSize(), bytes);
    }
    control::ResetSystem();
    const CheckCase cases[] = {
        {"without the group",
         [] {
             control::SetTokenGroups({kEveryone, {"S-1-5-32-545"}});
         },
         false},
        {"with the group",
         [] {
             control::SetTokenGroups({kEveryone, kAdministrators});
         },
         true},
        {"with the group for deny only",
         [] {
             control::SetTokenGroups({kEveryone, {"S-1-5-32-544", SE_GROUP_USE_FOR_DENY_ONLY}});
         },
         true},
        {"with a longer SID of the same start",
         [] { control::SetTokenGroups({{"S-1-5-32-544-1"}}); }, false},
        {"token cannot be opened",
         [] {
             control::SetTokenGroups({kAdministrators});
             control::SetTokenOpenFails(true);
         },
         false},
        {"token cannot be read",
         [] {
             control::SetTokenGroups({kAdministrators});
             control::SetTokenQueryFails(true);
         },
         false},
        {"groups fill 4096 bytes", [] { control::SetTokenGroups(GroupsNeeding(4096)); }, true},
        {"groups need 4100 bytes", [] { control::SetTokenGroups(GroupsNeeding(4100)); }, false},
    };
    for (const CheckCase& testCase : cases) {
        ExpectCheck("IsAdministrator", testCase);
    }
}

TEST(PlatformChecks, RootIsAnAdministratorOnTheRealSystem) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
    ExpectCheck("IsAdministrator", {"root", [] {}, true});
}

TEST(PlatformChecks, ConsoleSessionMustBeLocalAndActive) {
    const CheckCase cases[] = {
        {"local and active", [] { control::SetSessionProtocol(WTS_PROTOCOL_TYPE_CONSOLE); }, true},
        {"remote desktop", [] { control::SetSessionProtocol(WTS_PROTOCOL_TYPE_RDP); }, false},
        {"other remote protocol", [] { control::SetSessionProtocol(WTS_PROTOCOL_TYPE_ICA); },
         false},
        {"local and disconnected",
         [] {
             control::SetSessionProtocol(WTS_PROTOCOL_TYPE_CONSOLE);
             control::SetSessionState(WTSDisconnected);
         },
         false},
        {"protocol cannot be read",
         [] {
             control::SetSessionProtocol(WTS_PROTOCOL_TYPE_CONSOLE);
             control::SetSessionQueryFails(WTSClientProtocolType, true);
         },
         false},
        {"state cannot be read",
         [] {
             control::SetSessionProtocol(WTS_PROTOCOL_TYPE_CONSOLE);
             control::SetSessionQueryFails(WTSConnectState, true);
         },
         false},
        {"remote, without the session library",
         [] {
             control::SetSessionProtocol(WTS_PROTOCOL_TYPE_RDP);
             control::SetLibraryAvailable("wtsapi32.dll", false);
         },
         true},
        {"without WTSQuerySessionInformationA",
         [] {
             control::SetSessionProtocol(WTS_PROTOCOL_TYPE_CONSOLE);
             control::SetExportAvailable("wtsapi32.dll", "WTSQuerySessionInformationA", false);
         },
         false},
        {"without WTSFreeMemory",
         [] {
             control::SetSessionProtocol(WTS_PROTOCOL_TYPE_CONSOLE);
             control::SetExportAvailable("wtsapi32.dll", "WTSFreeMemory", false);
         },
         false},
        // Without Terminal Services the session is not asked about at all.
        {"remote, on NT 5.0 without the terminal suite",
         [] {
             control::SetSystemVersion({5, 0, 2195, VER_PLATFORM_WIN32_NT, "", 0});
             control::SetSessionProtocol(WTS_PROTOCOL_TYPE_RDP);
             control::SetLibraryAvailable("wtsapi32.dll", false);
         },
         true},
    };
    for (const CheckCase& testCase : cases) {
        ExpectCheck("IsConsoleSession", testCase);
    }
}

TEST(PlatformChecks, ChecksAreAskedAtEveryCall) {
    struct Answers {
        BYTE m_dbcs[3];
        BYTE m_administrator[2];
        BYTE m_console[2];
    };
    const Answers seen = RunInChildProcess<Answers>([] {
        control::ResetSystem();
        control::SetSessionProtocol(WTS_PROTOCOL_TYPE_CONSOLE);
        control::SetTokenGroups({kAdministrators});
        Answers answers{};
        IPlatformInfo* platformInfo = nullptr;
        CreatePlatformInfo(&platformInfo);
        const int metrics[] = {1, 2, 0};
        for (int index = 0; index < 3; ++index) {
            control::SetSystemMetric(SM_DBCSENABLED, metrics[index]);
            platformInfo->IsDBCSEnabled(&answers.m_dbcs[index]);
        }
        platformInfo->IsAdministrator(&answers.m_administrator[0]);
        platformInfo->IsConsoleSession(&answers.m_console[0]);
        control::SetTokenGroups({kEveryone});
        control::SetSessionState(WTSDisconnected);
        platformInfo->IsAdministrator(&answers.m_administrator[1]);
        platformInfo->IsConsoleSession(&answers.m_console[1]);
        platformInfo->Release();
        return answers;
    });
    // Only a metric of exactly 1 means double-byte character sets are on.
    EXPECT_EQ(seen.m_dbcs[0], 1);
    EXPECT_EQ(seen.m_dbcs[1], 0);
    EXPECT_EQ(seen.m_dbcs[2], 0);
    EXPECT_EQ(seen.m_administrator[0], 1);
    EXPECT_EQ(seen.m_administrator[1], 0);
    EXPECT_EQ(seen.m_console[0], 1);
    EXPECT_EQ(seen.m_console[1], 0);
}
} // namespace

} // namespace qaxutils
