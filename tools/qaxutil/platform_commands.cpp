// qaxutil platform: the eleven answers of a CPlatformInfo, one a line, in slot order.
#include "commands.h"
#include "platforminfo/platform_info.h"

#include <cstdio>

namespace {
using YesNoQuery = HRESULT (KELVO_CALL IPlatformInfo::*)(BYTE*);

struct NamedQuery {
    const char* m_name;
    YesNoQuery m_query;
};

constexpr NamedQuery kYesNoQueries[] = {
    {"IsKnownPlatform", &IPlatformInfo::IsKnownPlatform},
    {"IsPlatformCode2Or3", &IPlatformInfo::IsPlatformCode2Or3},
    {"IsJapaneseKeyboard", &IPlatformInfo::IsJapaneseKeyboard},
    {"IsDBCSEnabled", &IPlatformInfo::IsDBCSEnabled},
    {"IsNTPlatform", &IPlatformInfo::IsNTPlatform},
    {"IsWindowsMe", &IPlatformInfo::IsWindowsMe},
    {"IsWindowsXP", &IPlatformInfo::IsWindowsXP},
    {"IsTerminalServer", &IPlatformInfo::IsTerminalServer},
    {"IsAdministrator", &IPlatformInfo::IsAdministrator},
    {"IsConsoleSession", &IPlatformInfo::IsConsoleSession},
};
} // namespace

int RunPlatformCommand(const CommandArgs& args) {
    if (args.size() != 1) {
        std::fputs("usage: qaxutil platform\n", stderr);
        return 2;
    }
    IPlatformInfo* platformInfo = nullptr;
    const HRESULT status = CreatePlatformInfo(&platformInfo);
    if (status < 0) {
        std::fprintf(stderr, "qaxutil: cannot create the platform information object: 0x%08X\n",
                     static_cast<unsigned>(status));
        return 1;
    }
    LONG code = 0;
    platformInfo->GetPlatformCode(&code);
    std::printf("GetPlatformCode: %d\n", static_cast<int>(code));
    for (const NamedQuery& query : kYesNoQueries) {
        BYTE answer = 0;
        (platformInfo->*query.m_query)(&answer);
        std::printf("%s: %s\n", query.m_name, answer != 0 ? "yes" : "no");
    }
    platformInfo->Release();
    return 0;
}
