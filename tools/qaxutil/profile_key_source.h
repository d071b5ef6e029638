// Where qaxutil profile takes its key text from: a key file, else the module's setting. Never
// from the command line, where process listings would show it.
#pragma once

#include "cipher/cipher_holder.h"

#include <optional>
#include <string>
#include <string_view>

namespace qaxutils {

// Keys the holder from the first line of keyFile when given, else from the configured profile
// key text. On failure, *error says where the key came from and what is wrong with it, without
// the key itself.
bool KeyProfileHolder(CCipherHolder& holder, std::optional<std::string_view> keyFile,
                      std::string* error);

} // namespace qaxutils
