// The module's string table (English, United States: 1033) as a Linux build reads it; the Windows
// build compiles the same data into its resource script.
#pragma once

#include "platform/win32.h"

// The text of the string with this id, or null when the table has none.
LPCSTR LoadModuleString(UINT id);
