// The POSIX token, SID and handle operations: size negotiation of the group list, access and
// handle checks, SID text, and the real process's groups.
#include "platform/control/control.h"
#include "platform/win32.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
namespace control = qaxutils::control;

class TokenOperations : public ::testing::Test {
protected:
    void SetUp() override { control::ResetSystem(); }
    void TearDown() override { control::ResetSystem(); }
};

PSID AdministratorsSid() {
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID sid = nullptr;
    EXPECT_TRUE(AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                         DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &sid));
    return sid;
}

TEST_F(TokenOperations, GroupListNegotiatesItsSizeAndPointsIntoTheBuffer) {
    control::SetTokenGroups({{"S-1-1-0"}, {"S-1-5-32-544", SE_GROUP_USE_FOR_DENY_ONLY}});
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    DWORD needed = 0;
    EXPECT_FALSE(GetTokenInformation(token, TokenGroups, nullptr, 0, &needed));
    const DWORD expected =
        offsetof(TOKEN_GROUPS, Groups) + 2 * sizeof(SID_AND_ATTRIBUTES) + 12 + 16;
    ASSERT_EQ(needed, expected);

    // One byte short leaves the canary-filled buffer untouched.
    std::vector<void*> storage(needed / sizeof(void*) + 1);
    auto* buffer = reinterpret_cast<BYTE*>(storage.data());
    std::memset(buffer, 0xCC, needed);
    DWORD returned = 0;
    EXPECT_FALSE(GetTokenInformation(token, TokenGroups, buffer, needed - 1, &returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(returned, needed);
    EXPECT_EQ(buffer[0], 0xCC);

    ASSERT_TRUE(GetTokenInformation(token, TokenGroups, buffer, needed, &returned));
    const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer);
    ASSERT_EQ(groups->GroupCount, 2u);
    const SID_AND_ATTRIBUTES* entries = groups->Groups;
    for (DWORD index = 0; index < 2; ++index) {
        EXPECT_GE(static_cast<BYTE*>(entries[index].Sid), buffer);
        EXPECT_LT(static_cast<BYTE*>(entries[index].Sid), buffer + needed);
    }
    const PSID administrators = AdministratorsSid();
    EXPECT_FALSE(EqualSid(entries[0].Sid, administrators));
    EXPECT_TRUE(EqualSid(entries[1].Sid, administrators));
    EXPECT_EQ(entries[1].Attributes, static_cast<DWORD>(SE_GROUP_USE_FOR_DENY_ONLY));
    FreeSid(administrators);
    EXPECT_TRUE(CloseHandle(token));
}

TEST_F(TokenOperations, TokensNeedQueryAccessAndAnOpenHandle) {
    const auto before = control::TakeSystemResourceCensus();
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), 0, &token));
    DWORD needed = 0;
    EXPECT_FALSE(GetTokenInformation(token, TokenGroups, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(needed, 0u);
    EXPECT_TRUE(CloseHandle(token));
    EXPECT_FALSE(CloseHandle(token));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(GetTokenInformation(token, TokenGroups, nullptr, 0, &needed));
    EXPECT_TRUE(CloseHandle(GetCurrentProcess()));
    EXPECT_FALSE(OpenProcessToken(reinterpret_cast<HANDLE>(0x1234), TOKEN_QUERY, &token));
    EXPECT_EQ(control::TakeSystemResourceCensus(), before);
}

TEST_F(TokenOperations, SidTextMustBeWellFormed) {
    for (const char* bad : {"", "S", "S-1", "S-2-5-32", "X-1-5-32", "S-1-5-", "S-1--5", "S-1-5-x",
                            "S-1-281474976710656", "S-1-5-4294967296",
                            "S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16"}) {
        EXPECT_THROW(control::SetTokenGroups({{bad}}), std::invalid_argument) << '"' << bad << '"';
    }
    // The text form and AllocateAndInitializeSid agree on the layout.
    control::SetTokenGroups({{"S-1-5-32-544"}});
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    alignas(TOKEN_GROUPS) BYTE buffer[64];
    DWORD returned = 0;
    ASSERT_TRUE(GetTokenInformation(token, TokenGroups, buffer, sizeof(buffer), &returned));
    const PSID administrators = AdministratorsSid();
    EXPECT_TRUE(EqualSid(reinterpret_cast<TOKEN_GROUPS*>(buffer)->Groups[0].Sid, administrators));
    FreeSid(administrators);
    CloseHandle(token);
}

TEST_F(TokenOperations, RealTokenListsEveryoneAndUsers) {
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    alignas(TOKEN_GROUPS) BYTE buffer[256];
    DWORD returned = 0;
    ASSERT_TRUE(GetTokenInformation(token, TokenGroups, buffer, sizeof(buffer), &returned));
    CloseHandle(token);
    const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer);
    ASSERT_GE(groups->GroupCount, 2u);
    const BYTE everyone[] = {1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(groups->Groups[0].Sid, everyone, sizeof(everyone)), 0);
}
} // namespace

} // namespace qaxutils
