#include "profile/key/profile_key_setting.h"

#include "platform/module_lifetime.h"

#include <cstdlib>
#include <cstring>

namespace qaxutils {
namespace {
constexpr char kDefaultProfileKeyText[] = "A4E19D7C35B0481d9E6F27C05B83D14A";

const char* ReadVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

CProfileKeySetting ReadProfileKeySetting(std::chrono::milliseconds wait) {
    CProfileKeySetting setting;
    const char* keyText = ReadVariable("QAXUTILS_PROFILE_KEY");
    if (const char* keyFile = ReadVariable("QAXUTILS_PROFILE_KEY_FILE")) {
        setting.m_origin = std::string("QAXUTILS_PROFILE_KEY_FILE (") + keyFile + ")";
        setting.m_keyFile = keyFile;
        setting.m_bothSet = keyText != nullptr;
        CKeyTextRead read = ReadKeyFile(keyFile, wait);
        if (read.m_keyText) {
            setting.m_keyText = std::move(*read.m_keyText);
        } else {
            setting.m_failure = std::move(read.m_failure);
        }
    } else if (keyText != nullptr) {
        setting.m_origin = "QAXUTILS_PROFILE_KEY";
        setting.m_keyText = keyText;
    } else {
        setting.m_origin = "the built-in default";
        setting.m_keyText = kDefaultProfileKeyText;
    }
    return setting;
}

} // namespace

// Read once, when a key is first needed: a process that needs none never opens the key file
// (which may be a pipe that gives its line once, or a FIFO without a writer), and every profile
// that a running process reads is read under one key, whatever later becomes of its environment
// or the key file. Other threads may still read it while the process ends.
const CProfileKeySetting& GetProfileKeySetting(std::chrono::milliseconds wait) {
    static const CModuleLifetime<CProfileKeySetting> setting(ReadProfileKeySetting(wait));
    return setting.Object();
}

LPCSTR GetProfileKeyText() {
    return GetProfileKeySetting().m_keyText.c_str();
}

LONG GetKeyTextBitCount(LPCSTR keyText) {
    const std::size_t length = std::strlen(keyText);
    // Far beyond any key size; the key set-up refuses it either way.
    constexpr std::size_t kLongest = 0x1FFFFFFF;
    return static_cast<LONG>(4 * (length < kLongest ? length : kLongest));
}

} // namespace qaxutils
