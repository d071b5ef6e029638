// CPlatformInfo on the system it runs on: the answers that come from the real version, registry,
// token and session calls, against the expectations given as arguments (MAJOR.MINOR as the system
// reports it, the code as a number, 0 or 1 for each answer):
// VERSION CODE TERMINAL-SERVER ADMINISTRATOR CONSOLE-SESSION.
#include "host_check.h"
#include "platforminfo/platform_info.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qaxutils {
namespace {
// The first constructions in the process, several at once, released together: the classification
// runs once, under the compiler runtime's own guard, and each of them sees the complete record.
constexpr int kFirstConstructions = 8;

struct SFirstConstruction {
    HANDLE m_start;
    LONG m_code;
};

DWORD WINAPI ConstructAndReadCode(LPVOID argument) {
    auto* work = static_cast<SFirstConstruction*>(argument);
    WaitForSingleObject(work->m_start, INFINITE);
    IPlatformInfo* info = nullptr;
    if (CreatePlatformInfo(&info) == S_OK) {
        info->GetPlatformCode(&work->m_code);
        info->Release();
    }
    return 0;
}

void CheckOverlappingFirstConstructions(LONG expectedCode) {
    HANDLE start = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    SFirstConstruction work[kFirstConstructions];
    HANDLE threads[kFirstConstructions];
    for (int i = 0; i < kFirstConstructions; ++i) {
        work[i] = {start, -1};
        threads[i] = CreateThread(nullptr, 0, ConstructAndReadCode, &work[i], 0, nullptr);
    }
    SetEvent(start);
    WaitForMultipleObjects(kFirstConstructions, threads, TRUE, INFINITE);
    for (int i = 0; i < kFirstConstructions; ++i) {
        CHECK(work[i].m_code == expectedCode, "first construction %d sees code %ld", i,
              static_cast<long>(work[i].m_code));
        CloseHandle(threads[i]);
    }
    CloseHandle(start);
}
} // namespace
} // namespace qaxutils

int main(int argc, char** argv) {
    using namespace qaxutils;
    if (argc != 6) {
        std::fputs("usage: platform_info_host VERSION CODE TERMINAL-SERVER ADMINISTRATOR CONSOLE\n",
                   stderr);
        return 2;
    }
    // The row runs as the version it names, not as one that a compatibility shim reports.
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof(version);
    CHECK(GetVersionExA(&version), "GetVersionExA");
    char reported[32];
    std::snprintf(reported, sizeof(reported), "%lu.%lu", version.dwMajorVersion,
                  version.dwMinorVersion);
    CHECK(std::strcmp(reported, argv[1]) == 0, "the system reports version %s, expected %s",
          reported, argv[1]);
    CheckOverlappingFirstConstructions(std::atol(argv[2]));

    IPlatformInfo* info = nullptr;
    CHECK(CreatePlatformInfo(&info) == S_OK && info != nullptr, "no CPlatformInfo");
    if (info == nullptr) {
        return ReportChecks();
    }
    LONG code = -1;
    const HRESULT codeStatus = info->GetPlatformCode(&code);
    CHECK(codeStatus == S_OK && code == std::atol(argv[2]), "platform code %ld, expected %s",
          static_cast<long>(code), argv[2]);
    static constexpr struct {
        const char* m_name;
        HRESULT (KELVO_CALL IPlatformInfo::*m_query)(BYTE*);
    } kQueries[] = {{"IsTerminalServer", &IPlatformInfo::IsTerminalServer},
                    {"IsAdministrator", &IPlatformInfo::IsAdministrator},
                    {"IsConsoleSession", &IPlatformInfo::IsConsoleSession}};
    for (int i = 0; i < 3; ++i) {
        BYTE answer = 0xCC;
        const HRESULT status = (info->*kQueries[i].m_query)(&answer);
        CHECK(status == S_OK && answer == std::atoi(argv[3 + i]), "%s answers %d, expected %s",
              kQueries[i].m_name, answer, argv[3 + i]);
    }
    CHECK(info->Release() == 0, "Release");
    return ReportChecks();
}
