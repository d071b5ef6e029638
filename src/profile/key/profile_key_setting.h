// The module's one setting: the key text under which its encrypted profiles are read.
#pragma once

#include "platform/win32.h"
#include "profile/key/profile_key_file.h"

#include <chrono>
#include <string>

namespace qaxutils {

// Where the setting's key text came from, read once, when a key is first needed.
struct CProfileKeySetting {
    std::string m_keyText;  // empty when the key file could not be read: no key set-up takes it
    std::string m_origin;   // "QAXUTILS_PROFILE_KEY_FILE (k.txt)", "QAXUTILS_PROFILE_KEY", ...
    std::string m_keyFile;  // the key file's path, when the key came from one
    std::string m_failure;  // why the key file gave no key text, or empty
    bool m_bothSet = false; // QAXUTILS_PROFILE_KEY was set too, and the file won
};

// QAXUTILS_PROFILE_KEY_FILE when it is set and not empty (the first line of that file, by the
// key file rules), else QAXUTILS_PROFILE_KEY when it is set and not empty, else the default under
// which the product's profiles are written. A key file that cannot be read gives no key, never
// the next setting's: a profile is not written under a key that was not meant. A key file that is
// a pipe gets `wait` for its line: the first call's wait holds, for the setting is read once.
const CProfileKeySetting& GetProfileKeySetting(std::chrono::milliseconds wait = kKeyWait);

// The setting's key text. A secret: never log, print or store it.
LPCSTR GetProfileKeyText();

// The bit count that goes with a key text: 4 bits for each of its hex digits.
LONG GetKeyTextBitCount(LPCSTR keyText);

} // namespace qaxutils
