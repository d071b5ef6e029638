// The once-per-process classification: platform codes from version structures, the Terminal
// Server check, the Japanese keyboard flag, and classifying once under repeated and overlapping
// first constructions. Each case runs in a fresh process, since the record is classified once.
#include "platform_answers.h"
#include "platforminfo/platform_record.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
namespace control = qaxutils::control;

control::CSystemVersion Version(DWORD platformId, DWORD major, DWORD minor, DWORD build,
                                WORD suiteMask = VER_SUITE_TERMINAL | VER_SUITE_SINGLEUSERTS) {
    return {major, minor, build, platformId, "", suiteMask};
}
constexpr WORD kNoSuites = 0;

struct VersionCase {
    const char* m_name;
    control::CSystemVersion m_version;
    const char* m_expected;
};

// A user outside the Administrators group in a remote session: the administrator and console
// answers then show which codes count as NT (they say yes on every other system).
void ArrangeRemoteUser(const control::CSystemVersion& version) {
    control::SetSystemVersion(version);
    control::SetTokenGroups({{"S-1-1-0"}, {"S-1-5-32-545"}});
    control::SetSessionProtocol(WTS_PROTOCOL_TYPE_RDP);
}

TEST(PlatformClassification, VersionStructuresGiveTheirCodeAndAnswers) {
    const VersionCase cases[] = {
        {"NT 5.1", Version(VER_PLATFORM_WIN32_NT, 5, 1, 2600),
         "code 5: IsKnownPlatform IsNTPlatform IsWindowsXP IsTerminalServer"},
        {"NT 5.2", Version(VER_PLATFORM_WIN32_NT, 5, 2, 3790),
         "code 5: IsKnownPlatform IsNTPlatform IsWindowsXP IsTerminalServer"},
        {"NT 5.0", Version(VER_PLATFORM_WIN32_NT, 5, 0, 2195),
         "code 1: IsKnownPlatform IsNTPlatform IsTerminalServer"},
        // No product-suite list to read: no Terminal Server, so the session check says yes.
        {"NT 4.0", Version(VER_PLATFORM_WIN32_NT, 4, 0, 1381),
         "code 1: IsKnownPlatform IsNTPlatform IsConsoleSession"},
        {"NT 6.0", Version(VER_PLATFORM_WIN32_NT, 6, 0, 6002),
         "code 1: IsKnownPlatform IsNTPlatform IsTerminalServer"},
        {"NT 6.1", Version(VER_PLATFORM_WIN32_NT, 6, 1, 7601),
         "code 1: IsKnownPlatform IsNTPlatform IsTerminalServer"},
        {"Windows 95", Version(VER_PLATFORM_WIN32_WINDOWS, 4, 0, 950),
         "code 0: IsKnownPlatform IsAdministrator IsConsoleSession"},
        {"Windows 98", Version(VER_PLATFORM_WIN32_WINDOWS, 4, 10, 1998),
         "code 0: IsKnownPlatform IsAdministrator IsConsoleSession"},
        {"Windows Me", Version(VER_PLATFORM_WIN32_WINDOWS, 4, 90, 3000),
         "code 4: IsKnownPlatform IsWindowsMe IsAdministrator IsConsoleSession"},
        {"platform id 1, major 5", Version(VER_PLATFORM_WIN32_WINDOWS, 5, 90, 0),
         "code 0: IsKnownPlatform IsAdministrator IsConsoleSession"},
        {"platform id 0", Version(VER_PLATFORM_WIN32s, 3, 10, 0),
         "code 6: IsAdministrator IsConsoleSession"},
        {"platform id 3", Version(3, 5, 1, 0), "code 6: IsAdministrator IsConsoleSession"},
    };
    for (const VersionCase& testCase : cases) {
        const PlatformAnswers answers =
            ObserveFirstInstance([&testCase] { ArrangeRemoteUser(testCase.m_version); });
        EXPECT_EQ(Describe(answers), testCase.m_expected) << testCase.m_name;
    }
}

TEST(PlatformClassification, FailedVersionQueryLeavesTheCodeUnknown) {
    // Nothing valid was read, so the record keeps code 6; the Terminal Server check asks
    // GetVersion, which still says NT 5.1.
    const PlatformAnswers answers = ObserveFirstInstance([] {
        ArrangeRemoteUser(Version(VER_PLATFORM_WIN32_NT, 5, 1, 2600));
        control::SetVersionQueryFails(true);
    });
    EXPECT_EQ(Describe(answers), "code 6: IsTerminalServer IsAdministrator IsConsoleSession");
}

struct TerminalServerCase {
    const char* m_name;
    control::CSystemVersion m_version;
    std::function<void()> m_arrange;
    bool m_expected;
};

TEST(PlatformClassification, TerminalServerCheckSuitsTheVersion) {
    const auto nothing = [] {};
    const auto noNtdll = [] { control::SetLibraryAvailable("ntdll.dll", false); };
    const TerminalServerCase cases[] = {
        {"5.1 needs no verification", Version(VER_PLATFORM_WIN32_NT, 5, 1, 2600, kNoSuites),
         noNtdll, true},
        {"6.1 needs no verification", Version(VER_PLATFORM_WIN32_NT, 6, 1, 7601, kNoSuites),
         noNtdll, true},
        {"5.0 with the terminal suite", Version(VER_PLATFORM_WIN32_NT, 5, 0, 2195), nothing, true},
        {"5.0 without it", Version(VER_PLATFORM_WIN32_NT, 5, 0, 2195, VER_SUITE_SINGLEUSERTS),
         nothing, false},
        {"6.0 without it", Version(VER_PLATFORM_WIN32_NT, 6, 0, 6002, kNoSuites), nothing, false},
        {"5.0 without ntdll", Version(VER_PLATFORM_WIN32_NT, 5, 0, 2195), noNtdll, false},
        {"5.0 without VerSetConditionMask", Version(VER_PLATFORM_WIN32_NT, 5, 0, 2195),
         [] { control::SetExportAvailable("ntdll.dll", "VerSetConditionMask", false); }, false},
        {"5.0 without VerifyVersionInfoA", Version(VER_PLATFORM_WIN32_NT, 5, 0, 2195),
         [] { control::SetExportAvailable("kernel32.dll", "VerifyVersionInfoA", false); }, false},
        {"5.0 without kernel32", Version(VER_PLATFORM_WIN32_NT, 5, 0, 2195),
         [] { control::SetLibraryAvailable("KERNEL32.DLL", false); }, false},
        // The check reads GetVersion, not the structure GetVersionExA fills.
        {"GetVersion says not NT", Version(VER_PLATFORM_WIN32_NT, 5, 1, 2600),
         [] { control::SetVersionValue(0x80000A04); }, false},
    };
    for (const TerminalServerCase& testCase : cases) {
        const PlatformAnswers answers = ObserveFirstInstance([&testCase] {
            control::SetSystemVersion(testCase.m_version);
            testCase.m_arrange();
        });
        EXPECT_EQ(AnswerOf(answers, "IsTerminalServer"), testCase.m_expected ? 1 : 0)
            << testCase.m_name << ": " << Describe(answers);
    }
}

TEST(PlatformClassification, JapaneseKeyboardNeedsTypeSevenAndSubtypeFrom0D01) {
    const struct {
        int m_type;
        int m_subtype;
        bool m_expected;
    } cases[] = {
        {7, 0x0D00, false}, {7, 0x0D01, true}, {7, 0x0D02, true}, {4, 0x0D01, false}, {7, 0, false},
    };
    for (const auto& testCase : cases) {
        const PlatformAnswers answers = ObserveFirstInstance(
            [&testCase] { control::SetKeyboardType(testCase.m_type, testCase.m_subtype); });
        EXPECT_EQ(AnswerOf(answers, "IsJapaneseKeyboard"), testCase.m_expected ? 1 : 0)
            << "type " << testCase.m_type << ", subtype 0x" << std::hex << testCase.m_subtype;
    }
}

struct TwoInstances {
    PlatformAnswers m_first;
    PlatformAnswers m_second;
    int m_versionQueries;
};

TEST(PlatformClassification, LaterInstancesAnswerFromTheFirstClassification) {
    const TwoInstances seen = RunInChildProcess<TwoInstances>([] {
        static std::atomic<int> versionQueries{0};
        control::ResetSystem();
        control::SetVersionQueryObserver([] { ++versionQueries; });
        TwoInstances result{};
        IPlatformInfo* first = nullptr;
        CreatePlatformInfo(&first);
        result.m_first = ReadAnswers(first);
        // The system now looks entirely different, and the first instance is gone.
        first->Release();
        control::SetSystemVersion(Version(VER_PLATFORM_WIN32_WINDOWS, 4, 90, 3000, kNoSuites));
        control::SetKeyboardType(7, 0x0D01);
        IPlatformInfo* second = nullptr;
        CreatePlatformInfo(&second);
        result.m_second = ReadAnswers(second);
        second->Release();
        result.m_versionQueries = versionQueries;
        return result;
    });
    EXPECT_EQ(seen.m_versionQueries, 1);
    EXPECT_EQ(seen.m_first.m_platformCode, kPlatformWindowsXP);
    EXPECT_EQ(Describe(seen.m_second), Describe(seen.m_first));
}

constexpr int kThreadCount = 8;

struct OverlappingInstances {
    int m_versionQueries;
    LONG m_codes[kThreadCount];
    BYTE m_terminalServer[kThreadCount];
};

TEST(PlatformClassification, OverlappingFirstConstructionsClassifyOnceAndSeeAFullRecord) {
    const OverlappingInstances seen = RunInChildProcess<OverlappingInstances>([] {
        static std::atomic<int> versionQueries{0};
        static std::atomic<int> constructing{0};
        control::ResetSystem();
        // The classification stalls until every thread is on its way into a constructor, so the
        // others construct while the record is being filled.
        control::SetVersionQueryObserver([] {
            ++versionQueries;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (constructing < kThreadCount && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::yield();
            }
        });
        OverlappingInstances result{};
        std::vector<std::thread> threads;
        for (int index = 0; index < kThreadCount; ++index) {
            threads.emplace_back([index, &result] {
                ++constructing;
                IPlatformInfo* platformInfo = nullptr;
                CreatePlatformInfo(&platformInfo);
                platformInfo->GetPlatformCode(&result.m_codes[index]);
                platformInfo->IsTerminalServer(&result.m_terminalServer[index]);
                platformInfo->Release();
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        result.m_versionQueries = versionQueries;
        return result;
    });
    EXPECT_EQ(seen.m_versionQueries, 1);
    for (int index = 0; index < kThreadCount; ++index) {
        EXPECT_EQ(seen.m_codes[index], kPlatformWindowsXP) << "thread " << index;
        EXPECT_EQ(seen.m_terminalServer[index], 1) << "thread " << index;
    }
}
} // namespace

} // namespace qaxutils
