// Where qaxutil profile takes its key text from: a key file, a key command, else the module's
// setting (QAXUTILS_PROFILE_KEY_FILE, QAXUTILS_PROFILE_KEY, the default). Never from the command
// line, where process listings would show it.
#pragma once

#include "cipher/cipher_holder.h"
#include "profile/key/profile_key_file.h"

#include <chrono>
#include <optional>
#include <string>

namespace qaxutils {

// The user's choice of key, from the options.
struct CKeyChoice {
    std::optional<std::string> m_keyFile;
    std::optional<std::string> m_keyCommand;
    long m_waitSeconds = kKeyWait.count(); // for a pipe or a command
};

// Keys the holder from the choice, and returns the key text (a secret) for what is to read under
// the same key. A key that cannot be used raises a usage failure that says where the key came
// from and what is wrong with it, without the key itself (nor the usage). A key file that others
// may read gets a warning on stderr, as ssh gives for private keys.
std::string KeyProfileHolder(CCipherHolder& holder, const CKeyChoice& choice);

// Why others may read the key file (its mode lets them), or empty when they may not.
std::string FindKeyFileExposure(const std::string& path);

// The key text of the first line that the command prints, the command run without a shell; a
// command that fails, or prints no key line, raises a usage failure that says so.
std::string RunKeyCommand(const std::string& command, std::chrono::milliseconds wait);

} // namespace qaxutils
