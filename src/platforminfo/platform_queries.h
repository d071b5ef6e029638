// The yes/no queries of IPlatformInfo with their names, in slot order, for callers that ask them
// all (the command-line tool, the tests).
#pragma once

#include <qaxutils/qaxutils.h>

namespace qaxutils {

using PlatformYesNoQuery = HRESULT (KELVO_CALL IPlatformInfo::*)(BYTE*);

struct CNamedPlatformQuery {
    const char* m_name;
    PlatformYesNoQuery m_query;
};

inline constexpr CNamedPlatformQuery kPlatformYesNoQueries[] = {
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

} // namespace qaxutils
