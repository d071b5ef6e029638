// Windows: no key command; the key comes from a key file or the setting there.
#include "command_failure.h"
#include "profile_key_source.h"

namespace qaxutils {

std::string RunKeyCommand(const std::string& /*command*/, std::chrono::milliseconds /*wait*/) {
    Fail("--key-command is not available on Windows: use --key-file", EExitCode::Usage);
}

} // namespace qaxutils
