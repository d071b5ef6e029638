// POSIX: the private-profile write operations (strings and structs, deletion of keys and
// sections).
#include "platform/posix/kernel/win32_boundary.h"
#include "platform/posix/profile/engine/profile_line_rules.h"
#include "platform/posix/profile/engine/profile_update.h"
#include "platform/win32.h"
#include "text/struct_hex.h"

#include <cerrno>

using qaxutils::posix::RunWin32Operation;
using qaxutils::profile_engine::CProfileText;
using qaxutils::profile_engine::FailProfileWrite;
using qaxutils::profile_engine::IsWritableKeyName;
using qaxutils::profile_engine::IsWritableText;
using qaxutils::profile_engine::StartsLikeKey;
using qaxutils::profile_engine::UpdateProfile;

namespace {

// A null key removes the section, a null value the key.
BOOL WriteEntry(LPCSTR appName, LPCSTR keyName, LPCSTR value, LPCSTR fileName) {
    // The empty name is no file: refused as Windows refuses it, before anything is made in the
    // working folder.
    if (fileName != nullptr && *fileName == '\0') {
        return FailProfileWrite(EACCES);
    }
    // Windows reports a write without a section as a missing file, whether the file exists or not.
    if (appName == nullptr) {
        return FailProfileWrite(EINVAL, ERROR_FILE_NOT_FOUND);
    }
    if (fileName == nullptr || !IsWritableText(appName) ||
        (keyName != nullptr && !IsWritableKeyName(keyName)) ||
        (value != nullptr && keyName != nullptr && !StartsLikeKey(keyName)) ||
        (value != nullptr && !IsWritableText(value))) {
        return FailProfileWrite(EINVAL);
    }
    return UpdateProfile(fileName, [&](CProfileText& text) {
        if (keyName == nullptr) {
            return text.RemoveSection(appName);
        }
        if (value == nullptr) {
            return text.RemoveKey(appName, keyName);
        }
        return text.SetValue(appName, keyName, value);
    });
}

} // namespace

BOOL WritePrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR text, LPCSTR fileName) {
    return RunWin32Operation([&] { return WriteEntry(appName, keyName, text, fileName); },
                             [](int error) { return FailProfileWrite(error); });
}

BOOL WritePrivateProfileStructA(LPCSTR section, LPCSTR key, LPVOID structure, UINT sizeStruct,
                                LPCSTR fileName) {
    return RunWin32Operation(
        [&] {
            if (structure == nullptr) {
                return WriteEntry(section, key, nullptr, fileName);
            }
            std::string value;
            qaxutils::AppendStructHex(static_cast<const unsigned char*>(structure), sizeStruct,
                                      value);
            return WriteEntry(section, key, value.c_str(), fileName);
        },
        [](int error) { return FailProfileWrite(error); });
}
