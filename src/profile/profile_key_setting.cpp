#include "profile/profile_key_setting.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr char kDefaultProfileKeyText[] = "A4E19D7C35B0481d9E6F27C05B83D14A";
} // namespace

LPCSTR GetProfileKeyText() {
    const char* configured = std::getenv("QAXUTILS_PROFILE_KEY");
    return configured != nullptr && *configured != '\0' ? configured : kDefaultProfileKeyText;
}

LONG GetKeyTextBitCount(LPCSTR keyText) {
    const std::size_t length = std::strlen(keyText);
    // Far beyond any key size; the key set-up refuses it either way.
    constexpr std::size_t kLongest = 0x1FFFFFFF;
    return static_cast<LONG>(4 * (length < kLongest ? length : kLongest));
}
