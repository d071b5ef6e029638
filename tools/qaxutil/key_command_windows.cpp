// Windows: no key command; the key comes from a key file or the setting there.
#include "profile_key_source.h"

namespace qaxutils {

CKeyTextRead RunKeyCommand(const std::string& /*command*/, std::chrono::milliseconds /*wait*/) {
    return {std::nullopt, "--key-command is not available on Windows: use --key-file"};
}

} // namespace qaxutils
