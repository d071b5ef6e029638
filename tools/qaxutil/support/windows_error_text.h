// Windows: the tool's words for a failed system call.
#pragma once

#include <string>
#include <windows.h>

namespace qaxutils {

// "what: the system's message for the error (Windows error N)".
std::string WithWindowsError(const std::string& what, DWORD error = GetLastError());

} // namespace qaxutils
