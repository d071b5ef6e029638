// The POSIX version, library, session, memory and string operations.
#include "platform/control/control.h"
#include "platform/win32.h"
#include "support/child_process.h"

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
namespace control = qaxutils::control;

class SystemFacts : public ::testing::Test {
protected:
    void SetUp() override { control::ResetSystem(); }
    void TearDown() override { control::ResetSystem(); }
};

template <class TFunction>
TFunction Export(const char* library, const char* name) {
    return reinterpret_cast<TFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA(library), name)));
}

TEST_F(SystemFacts, VersionStructuresAndPackedVersion) {
    EXPECT_EQ(GetVersion(), 0x0A280105u); // NT 5.1, build 2600
    OSVERSIONINFOEXA extended{};
    extended.dwOSVersionInfoSize = sizeof(extended);
    ASSERT_TRUE(GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&extended)));
    EXPECT_STREQ(extended.szCSDVersion, "Service Pack 3");
    EXPECT_EQ(extended.wServicePackMajor, 3);
    EXPECT_EQ(extended.wSuiteMask, VER_SUITE_TERMINAL | VER_SUITE_SINGLEUSERTS);

    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof(version) - 1;
    EXPECT_FALSE(GetVersionExA(&version));

    control::SetSystemVersion({4, 10, 1998, VER_PLATFORM_WIN32_WINDOWS, "", 0});
    EXPECT_EQ(GetVersion(), 0x80000A04u);
    version.dwOSVersionInfoSize = sizeof(version);
    ASSERT_TRUE(GetVersionExA(&version));
    EXPECT_EQ(version.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_WINDOWS));
    EXPECT_EQ(version.dwMinorVersion, 10u);
}

TEST_F(SystemFacts, VersionVerificationChecksTheSuiteMask) {
    const auto setConditionMask = Export<PFN_VerSetConditionMask>("ntdll", "VerSetConditionMask");
    const auto verify = Export<PFN_VerifyVersionInfoA>("KERNEL32.DLL", "VerifyVersionInfoA");
    ASSERT_NE(setConditionMask, nullptr);
    ASSERT_NE(verify, nullptr);
    const ULONGLONG andMask = setConditionMask(0, VER_SUITENAME, VER_AND);
    EXPECT_EQ(andMask, ULONGLONG{VER_AND} << 18);
    OSVERSIONINFOEXA wanted{};
    wanted.dwOSVersionInfoSize = sizeof(wanted);
    wanted.wSuiteMask = VER_SUITE_TERMINAL | 0x0002;
    EXPECT_FALSE(verify(&wanted, VER_SUITENAME, andMask));
    EXPECT_TRUE(verify(&wanted, VER_SUITENAME, setConditionMask(0, VER_SUITENAME, VER_OR)));
    wanted.wSuiteMask = VER_SUITE_TERMINAL;
    EXPECT_TRUE(verify(&wanted, VER_SUITENAME, andMask));
}

TEST_F(SystemFacts, SessionLibraryIsPresentOnlyWhileLoaded) {
    const auto before = control::TakeSystemResourceCensus();
    EXPECT_EQ(GetModuleHandleA("wtsapi32.dll"), nullptr);
    const HMODULE first = LoadLibraryA("WTSAPI32");
    const HMODULE second = LoadLibraryA("wtsapi32.DLL");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(GetModuleHandleA("wtsapi32.dll"), first);
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_NE(GetProcAddress(first, "WTSFreeMemory"), nullptr);
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetProcAddress(first, "WTSFreeMemory"), nullptr);
    EXPECT_EQ(GetModuleHandleA("wtsapi32.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA("user32.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(control::TakeSystemResourceCensus(), before);

    control::SetLibraryAvailable("WtsApi32.dll", false);
    EXPECT_EQ(LoadLibraryA("wtsapi32.dll"), nullptr);
}

struct SessionProtocols {
    USHORT m_local;
    USHORT m_underSsh;
};

TEST_F(SystemFacts, RealSessionIsRemoteUnderSsh) {
    // The environment of a child process, so that this one keeps its own.
    const SessionProtocols seen = RunInChildProcess<SessionProtocols>([] {
        const auto readProtocol = [] {
            const HMODULE library = LoadLibraryA("wtsapi32.dll");
            const auto query =
                reinterpret_cast<PFN_WTSQuerySessionInformationA>(reinterpret_cast<void (*)()>(
                    GetProcAddress(library, "WTSQuerySessionInformationA")));
            const auto freeMemory = reinterpret_cast<PFN_WTSFreeMemory>(
                reinterpret_cast<void (*)()>(GetProcAddress(library, "WTSFreeMemory")));
            LPSTR buffer = nullptr;
            DWORD bytes = 0;
            USHORT protocol = 0xFFFF;
            if (query(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, WTSClientProtocolType,
                      &buffer, &bytes) &&
                bytes == sizeof(protocol)) {
                std::memcpy(&protocol, buffer, sizeof(protocol));
            }
            freeMemory(buffer);
            FreeLibrary(library);
            return protocol;
        };
        for (const char* variable : {"SSH_CONNECTION", "SSH_CLIENT", "SSH_TTY"}) {
            unsetenv(variable);
        }
        SessionProtocols protocols{};
        protocols.m_local = readProtocol();
        setenv("SSH_TTY", "/dev/pts/0", 1);
        protocols.m_underSsh = readProtocol();
        return protocols;
    });
    EXPECT_EQ(seen.m_local, WTS_PROTOCOL_TYPE_CONSOLE);
    EXPECT_EQ(seen.m_underSsh, WTS_PROTOCOL_TYPE_RDP);
}

TEST_F(SystemFacts, LocalBlocksAndStrings) {
    auto* block = static_cast<BYTE*>(LocalAlloc(LPTR, 64));
    ASSERT_NE(block, nullptr);
    for (int index = 0; index < 64; ++index) {
        ASSERT_EQ(block[index], 0) << "byte " << index;
    }
    EXPECT_EQ(LocalFree(block), nullptr);
    EXPECT_EQ(LocalAlloc(0x0002 /* LMEM_MOVEABLE */, 8), nullptr);

    EXPECT_EQ(lstrcmpA("Terminal Server", "Terminal Server"), 0);
    EXPECT_NE(lstrcmpA("terminal server", "Terminal Server"), 0);
    EXPECT_LT(lstrcmpA(nullptr, ""), 0);
    EXPECT_EQ(lstrcmpA(nullptr, nullptr), 0);
    EXPECT_EQ(lstrlenA(nullptr), 0);
    EXPECT_EQ(lstrlenA("Terminal"), 8);
}
} // namespace

} // namespace qaxutils
