#include "profile_key_source.h"

#include "command_failure.h"
#include "profile/key/profile_key_setting.h"

namespace qaxutils {

namespace {

void WarnOfExposure(const std::string& origin, const std::string& path) {
    const std::string exposure = FindKeyFileExposure(path);
    if (!exposure.empty()) {
        ReportWarning(origin + ": " + exposure + "; keep it to yourself (chmod 600)");
    }
}

// The key text that the choice names, with where it came from; empty on failure.
CKeyTextRead ReadChosenKey(const CKeyChoice& choice, std::string* origin) {
    const std::chrono::seconds wait(choice.m_waitSeconds);
    if (choice.m_keyFile && *choice.m_keyFile == "-") {
        *origin = "standard input";
        return ReadStandardInputKey(wait);
    }
    if (choice.m_keyFile) {
        *origin = "the key file " + *choice.m_keyFile;
        CKeyTextRead read = ReadKeyFile(*choice.m_keyFile, wait);
        if (read.m_keyText) {
            WarnOfExposure(*origin, *choice.m_keyFile);
        }
        return read;
    }
    if (choice.m_keyCommand) {
        *origin = "the key command";
        return {RunKeyCommand(*choice.m_keyCommand, wait), {}};
    }
    // The tool reads the setting before the module may: the module gets what was read here.
    const CProfileKeySetting& setting = GetProfileKeySetting(wait);
    *origin = setting.m_origin;
    if (!setting.m_failure.empty()) {
        return {std::nullopt, "QAXUTILS_PROFILE_KEY_FILE: " + setting.m_failure};
    }
    if (setting.m_bothSet) {
        ReportWarning("both QAXUTILS_PROFILE_KEY_FILE and QAXUTILS_PROFILE_KEY are set; the key "
                      "file's key is used");
    }
    if (!setting.m_keyFile.empty()) {
        WarnOfExposure(*origin, setting.m_keyFile);
    }
    return {setting.m_keyText, {}};
}

} // namespace

std::string KeyProfileHolder(CCipherHolder& holder, const CKeyChoice& choice) {
    std::string origin;
    CKeyTextRead read = ReadChosenKey(choice, &origin);
    if (!read.m_keyText) {
        Fail(read.m_failure, EExitCode::Usage);
    }
    const LPCSTR keyText = read.m_keyText->c_str();
    if (holder.SetKeyFromText(keyText, GetKeyTextBitCount(keyText)) < 0) {
        // Only a configured key can be bad: the default is a valid key text.
        Fail("the profile key from " + origin + " is not 32 to 64 hexadecimal digits",
             EExitCode::Usage);
    }
    return std::move(*read.m_keyText);
}

} // namespace qaxutils
