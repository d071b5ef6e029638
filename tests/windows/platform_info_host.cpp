// CPlatformInfo on the system it runs on: the answers that come from the real version, registry,
// token and session calls, against the expectations given as arguments (0 or 1 each, the code as a
// number): CODE TERMINAL-SERVER ADMINISTRATOR CONSOLE-SESSION.
#include "host_check.h"
#include "platforminfo/platform_info.h"

#include <cstdio>
#include <cstdlib>

namespace qaxutils {} // namespace qaxutils

int main(int argc, char** argv) {
    using namespace qaxutils;
    if (argc != 5) {
        std::fputs("usage: platform_info_host CODE TERMINAL-SERVER ADMINISTRATOR CONSOLE\n",
                   stderr);
        return 2;
    }
    IPlatformInfo* info = nullptr;
    CHECK(CreatePlatformInfo(&info) == S_OK && info != nullptr, "no CPlatformInfo");
    if (info == nullptr) {
        return ReportChecks();
    }
    LONG code = -1;
    const HRESULT codeStatus = info->GetPlatformCode(&code);
    CHECK(codeStatus == S_OK && code == std::atol(argv[1]), "platform code %ld, expected %s",
          static_cast<long>(code), argv[1]);
    static constexpr struct {
        const char* m_name;
        HRESULT (KELVO_CALL IPlatformInfo::*m_query)(BYTE*);
    } kQueries[] = {{"IsTerminalServer", &IPlatformInfo::IsTerminalServer},
                    {"IsAdministrator", &IPlatformInfo::IsAdministrator},
                    {"IsConsoleSession", &IPlatformInfo::IsConsoleSession}};
    for (int i = 0; i < 3; ++i) {
        BYTE answer = 0xCC;
        const HRESULT status = (info->*kQueries[i].m_query)(&answer);
        CHECK(status == S_OK && answer == std::atoi(argv[2 + i]), "%s answers %d, expected %s",
              kQueries[i].m_name, answer, argv[2 + i]);
    }
    CHECK(info->Release() == 0, "Release");
    return ReportChecks();
}
