#include "profile/profile_key_setting.h"

#include "platform/module_lifetime.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace qaxutils {
namespace {
constexpr char kDefaultProfileKeyText[] = "A4E19D7C35B0481d9E6F27C05B83D14A";

std::string ReadProfileKeySetting() {
    const char* configured = std::getenv("QAXUTILS_PROFILE_KEY");
    return configured != nullptr && *configured != '\0' ? configured : kDefaultProfileKeyText;
}

// Read once, as the module is loaded: every profile that a running module reads is read under
// one key, whatever later becomes of the process's environment. Other threads may still read it
// while the process ends.
const qaxutils::CModuleLifetime<std::string> g_profileKeyText(ReadProfileKeySetting());
} // namespace

LPCSTR GetProfileKeyText() {
    return g_profileKeyText.Object().c_str();
}

LONG GetKeyTextBitCount(LPCSTR keyText) {
    const std::size_t length = std::strlen(keyText);
    // Far beyond any key size; the key set-up refuses it either way.
    constexpr std::size_t kLongest = 0x1FFFFFFF;
    return static_cast<LONG>(4 * (length < kLongest ? length : kLongest));
}

} // namespace qaxutils
