// The process-wide platform record: what the first construction of a CPlatformInfo learns about
// the system, kept unchanged for every later query.
#pragma once

#include "platform/win32.h"

namespace qaxutils {

enum PlatformCode : LONG {
    kPlatformWindows9x = 0, // Windows 95 and 98
    kPlatformWindowsNT = 1, // NT 4.0, 2000, and NT from 6 on
    kPlatformWindowsMe = 4,
    kPlatformWindowsXP = 5, // NT 5.x after 5.0
    kPlatformUnknown = 6,
};

struct CPlatformRecord {
    LONG m_platformCode = kPlatformUnknown;
    bool m_isJapaneseKeyboard = false;
    bool m_isTerminalServer = false;
};

// The platform code of a version structure.
LONG ClassifyVersion(const OSVERSIONINFOA& version) noexcept;

inline bool IsNTCode(LONG platformCode) noexcept {
    return platformCode == kPlatformWindowsNT || platformCode == kPlatformWindowsXP;
}

// Classifies the system at the first call in the process; every caller, also one that overlaps
// the first, returns only once the record is complete. Never reclassifies.
const CPlatformRecord& ClassifyPlatformOnce();

} // namespace qaxutils
