// The once-per-process classification of the platform record.
#include "platforminfo/platform_record.h"

#include "platforminfo/terminal_server_check.h"

namespace qaxutils {
namespace {
// Windows keyboard type 7 is Japanese; subtypes from 0x0D01 are the Japanese layouts counted.
constexpr int kJapaneseKeyboardType = 7;
constexpr int kFirstJapaneseSubtype = 0x0D01;

CPlatformRecord ReadPlatform() {
    CPlatformRecord record;
    // GetVersionExA's result is not examined: when it fails the structure stays zeroed, its
    // platform id reads 0, and the code stays "unknown", as nothing valid was read.
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExA(&version);
    record.m_platformCode = ClassifyVersion(version);
    record.m_isJapaneseKeyboard =
        GetKeyboardType(0) == kJapaneseKeyboardType && GetKeyboardType(1) >= kFirstJapaneseSubtype;
    record.m_isTerminalServer = IsTerminalServerInstalled();
    return record;
}
} // namespace

LONG ClassifyVersion(const OSVERSIONINFOA& version) noexcept {
    switch (version.dwPlatformId) {
    case VER_PLATFORM_WIN32_WINDOWS:
        return version.dwMajorVersion == 4 && version.dwMinorVersion >= 90 ? kPlatformWindowsMe
                                                                           : kPlatformWindows9x;
    case VER_PLATFORM_WIN32_NT:
        return version.dwMajorVersion == 5 && version.dwMinorVersion >= 1 ? kPlatformWindowsXP
                                                                          : kPlatformWindowsNT;
    default:
        return kPlatformUnknown;
    }
}

const CPlatformRecord& ClassifyPlatformOnce() {
    // The static's guard is the record's "classified" mark: it is set only after the record is
    // complete, and callers that overlap the first wait for it. The guard needs no thread library:
    // the compiler runtime locks with the system's own primitives.
    static const CPlatformRecord record = ReadPlatform();
    return record;
}

} // namespace qaxutils
