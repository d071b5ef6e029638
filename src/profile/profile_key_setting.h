// The module's one setting: the key text under which its encrypted profiles are read.
#pragma once

#include "platform/win32.h"

namespace qaxutils {

// The configured profile key text, read when the module is loaded: QAXUTILS_PROFILE_KEY when it
// is set and not empty, else the default under which the product's profiles are written. A
// secret: never log, print or store it.
LPCSTR GetProfileKeyText();

// The bit count that goes with a key text: 4 bits for each of its hex digits.
LONG GetKeyTextBitCount(LPCSTR keyText);

} // namespace qaxutils
