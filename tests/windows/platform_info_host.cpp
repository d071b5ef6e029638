// CPlatformInfo on the system it runs on: the answers that come from the real version, registry,
// token and session calls, against the expectations given as arguments (MAJOR.MINOR as the system
// reports it, the code as a number, 0 or 1 for each answer):
// VERSION CODE TERMINAL-SERVER ADMINISTRATOR CONSOLE-SESSION.
#include "host_check.h"
#include "platforminfo/platform_info.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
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
