#include "profile_key_source.h"

#include "command_failure.h"
#include "platform/whole_file_read.h"
#include "profile/profile_key_setting.h"

#include <cstdint>

namespace qaxutils {

namespace {
// A key text is at most 64 digits; the file's first line holds it and the rest is not read.
constexpr std::uint64_t kMaxKeyFileBytes = 4096;
} // namespace

void KeyProfileHolder(CCipherHolder& holder, std::optional<std::string_view> keyFile) {
    std::string fromFile;
    std::string origin = "QAXUTILS_PROFILE_KEY";
    if (keyFile) {
        origin = "the key file " + std::string(*keyFile);
        const CWholeFileRead file = ReadWholeRegularFile(std::string(*keyFile), kMaxKeyFileBytes);
        if (!file.m_bytes) {
            Fail("cannot read " + origin + " (" + file.m_failure + ")", EExitCode::Usage);
        }
        fromFile = file.m_bytes->substr(0, file.m_bytes->find('\n'));
        if (!fromFile.empty() && fromFile.back() == '\r') {
            fromFile.pop_back();
        }
        if (fromFile.empty()) {
            Fail("the first line of " + origin + " is empty", EExitCode::Usage);
        }
        const std::string exposure = FindKeyFileExposure(std::string(*keyFile));
        if (!exposure.empty()) {
            ReportWarning(origin + ": " + exposure + "; keep it to yourself (chmod 600)");
        }
    }
    const LPCSTR keyText = keyFile ? fromFile.c_str() : GetProfileKeyText();
    if (holder.SetKeyFromText(keyText, GetKeyTextBitCount(keyText)) < 0) {
        // Only a configured key can be bad: the default is a valid key text.
        Fail("the profile key from " + origin + " is not 32 to 64 hexadecimal digits",
             EExitCode::Usage);
    }
}

} // namespace qaxutils
