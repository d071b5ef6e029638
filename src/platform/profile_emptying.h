// Emptying a profile of its sections in one step, for the tool's writes that replace a whole
// profile.
#pragma once

#include "platform/win32.h"

namespace qaxutils {

// Removes every section with a name, and the lines in it, as WritePrivateProfileStringA of each
// section with no key would: within the thread's write transaction on the path, in one edit of
// its pending text (on Windows, one removal a section). TRUE, or FALSE with the last error set.
BOOL RemoveEveryProfileSection(const char* path);

} // namespace qaxutils
