// POSIX: the private-profile write operations (strings and structs, deletion of keys and
// sections).
#include "platform/posix/kernel/win32_boundary.h"
#include "platform/posix/profile/engine/profile_struct_hex.h"
#include "platform/posix/profile/engine/profile_update.h"
#include "platform/win32.h"

#include <cerrno>
#include <cstring>

using qaxutils::posix::RunWin32Operation;
using qaxutils::profile_engine::CProfileText;
using qaxutils::profile_engine::FailProfileWrite;
using qaxutils::profile_engine::UpdateProfile;

namespace {

// Text that would change the file's lines, or a key that would read back as another key, is
// refused rather than written into a file that parses differently.
bool IsWritable(LPCSTR text, const char* forbidden) {
    return text == nullptr || std::strpbrk(text, forbidden) == nullptr;
}

// A key line that starts like a comment or a section header would not read back as that key
// ("[x" with a "]" anywhere on its line would even start a new section).
bool StartsLikeKey(LPCSTR keyName) {
    const std::string_view key = qaxutils::profile_engine::TrimBlanks(keyName);
    return key.empty() || (key.front() != ';' && key.front() != '[');
}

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
    if (fileName == nullptr || !IsWritable(appName, "\r\n") || !IsWritable(keyName, "\r\n=") ||
        (value != nullptr && keyName != nullptr && !StartsLikeKey(keyName)) ||
        !IsWritable(value, "\r\n")) {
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
            const std::string value = qaxutils::profile_engine::EncodeStructHex(
                static_cast<const unsigned char*>(structure), sizeStruct);
            return WriteEntry(section, key, value.c_str(), fileName);
        },
        [](int error) { return FailProfileWrite(error); });
}
