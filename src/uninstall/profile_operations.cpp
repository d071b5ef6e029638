// The profile-driven operations of CUninstallHelper: the texts and the target come from the
// section "Uninstall" of an encrypted profile, read under the module's profile key text, and go
// to the matching launch operation.
#include "profile/encrypted_profile.h"
#include "profile/key/profile_key_setting.h"
#include "status/hresult_check.h"
#include "status/operation_boundary.h"
#include "uninstall/uninstall_helper.h"

#include <cstring>
#include <optional>
#include <string>

namespace qaxutils {
namespace {
constexpr char kSection[] = "Uninstall";

using LaunchOperation = HRESULT (KELVO_CALL IUninstallHelper::*)(LPCSTR caption,
                                                                 LPCSTR questionText, LPCSTR target,
                                                                 LPCSTR failureText, HWND owner);

// The entry's text, or nothing when the read fails. An entry not written as a text may hold no
// zero byte: its text then ends with the bytes read.
std::optional<std::string> ReadText(CEncryptedProfile& profile, LPCSTR key, LPCSTR file) {
    BYTE* buffer = nullptr;
    DWORD byteCount = 0;
    if (profile.ReadStruct(kSection, key, &buffer, file, &byteCount) == 0) {
        return std::nullopt;
    }
    const CByteArrayOwner owner(buffer);
    const char* text = reinterpret_cast<const char*>(buffer);
    return std::string(text, strnlen(text, byteCount));
}

// Both operations: a fresh profile keyed with the setting, the four reads in their order (each
// one whatever became of the others), then the launch operation through the helper's own slot.
HRESULT LaunchFromProfile(IUninstallHelper& helper, LaunchOperation launch, LPCSTR targetKey,
                          LPCSTR file, HWND owner) {
    return RunStatusOperation([&] {
        CEncryptedProfile profile;
        const LPCSTR keyText = GetProfileKeyText();
        RaiseIfFailed(profile.m_cipherHolder.SetKeyFromText(keyText, GetKeyTextBitCount(keyText)));
        const std::string caption = ReadText(profile, "Caption", file).value_or("");
        const std::string questionText = ReadText(profile, "Body", file).value_or("");
        const std::string failureText = ReadText(profile, "FailedLaunched", file).value_or("");
        const std::optional<std::string> target = ReadText(profile, targetKey, file);
        return (helper.*launch)(caption.c_str(), questionText.c_str(),
                                target ? target->c_str() : nullptr, failureText.c_str(), owner);
    });
}
} // namespace

HRESULT KELVO_CALL CUninstallHelper::LaunchMsiUninstallFromProfile(LPCSTR profileFileName,
                                                                   HWND owner) {
    return LaunchFromProfile(*this, &IUninstallHelper::LaunchMsiUninstall, "MSI", profileFileName,
                             owner);
}

HRESULT KELVO_CALL CUninstallHelper::LaunchRegisteredUninstallFromProfile(LPCSTR profileFileName,
                                                                          HWND owner) {
    return LaunchFromProfile(*this, &IUninstallHelper::LaunchRegisteredUninstall, "InstallShield",
                             profileFileName, owner);
}

} // namespace qaxutils
