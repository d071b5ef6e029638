// Where qaxutil profile takes its key text from: a key file, else the module's setting. Never
// from the command line, where process listings would show it.
#pragma once

#include "cipher/cipher_holder.h"

#include <optional>
#include <string>
#include <string_view>

namespace qaxutils {

// Keys the holder from the first line of keyFile when given, else from the configured profile
// key text. A key that cannot be used raises a usage failure that says where the key came from
// and what is wrong with it, without the key itself. A key file that others may read gets a
// warning on stderr, as ssh gives for private keys.
void KeyProfileHolder(CCipherHolder& holder, std::optional<std::string_view> keyFile);

// Why others may read the key file (its mode lets them), or empty when they may not.
std::string FindKeyFileExposure(const std::string& path);

} // namespace qaxutils
