// Turning Win32 error codes into statuses.
#pragma once

#include "platform/win32.h"

namespace qaxutils {

// 0 stays success; any other error becomes a failure status of the Win32 facility, keeping the
// error's low 16 bits (2 gives 0x80070002, 1247 gives 0x800704DF).
constexpr HRESULT StatusFromWin32Error(LONG error) {
    return error <= 0 ? static_cast<HRESULT>(error)
                      : static_cast<HRESULT>(0x80070000u | (static_cast<DWORD>(error) & 0xFFFFu));
}

} // namespace qaxutils
