// POSIX: the version-verification exports that callers reach only through GetProcAddress
// ("ntdll.dll" and "KERNEL32.DLL"), as on Windows.
#pragma once

#include "platform/win32.h"

namespace qaxutils::posix {

ULONGLONG WINAPI VerSetConditionMask(ULONGLONG conditionMask, DWORD typeMask, BYTE condition);
// Checks the suite mask only (VER_SUITENAME with VER_AND or VER_OR); any other type bit fails.
BOOL WINAPI VerifyVersionInfoA(OSVERSIONINFOEXA* versionInfo, DWORD typeMask,
                               ULONGLONG conditionMask);

} // namespace qaxutils::posix
