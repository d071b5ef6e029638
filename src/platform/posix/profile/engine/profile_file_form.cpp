// POSIX: narrow and UTF-16 private-profile files.
#include "platform/posix/profile/engine/profile_file_form.h"

#include "platform/posix/kernel/utf_conversion.h"

#include <cerrno>

namespace qaxutils::profile_engine {

namespace {

constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";

} // namespace

CDecodedProfile DecodeProfileFile(std::string bytes) {
    const std::string_view view(bytes);
    const bool littleEndian = view.starts_with(kLittleEndianMark);
    if (!littleEndian && !view.starts_with(kBigEndianMark)) {
        return {std::move(bytes), ProfileFileForm::Narrow};
    }
    bool wellFormed = true;
    std::string text =
        posix::NarrowUtf16(posix::Utf16FromBytes(view.substr(2), !littleEndian), wellFormed);
    if (!wellFormed || view.size() % 2 != 0) {
        return {std::move(text), ProfileFileForm::Utf16Damaged};
    }
    return {std::move(text), littleEndian ? ProfileFileForm::Utf16Le : ProfileFileForm::Utf16Be};
}

int EncodeProfileFile(std::string_view text, ProfileFileForm form, std::string& bytes) {
    if (form == ProfileFileForm::Narrow) {
        bytes.assign(text);
        return 0;
    }
    bool wellFormed = true;
    const std::u16string wide = posix::WidenUtf8(text, wellFormed);
    if (form == ProfileFileForm::Utf16Damaged || !wellFormed) {
        return EILSEQ;
    }
    const bool bigEndian = form == ProfileFileForm::Utf16Be;
    bytes.assign(bigEndian ? kBigEndianMark : kLittleEndianMark);
    bytes.reserve(2 + wide.size() * 2);
    for (const char16_t unit : wide) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes.push_back(bigEndian ? high : low);
        bytes.push_back(bigEndian ? low : high);
    }
    return 0;
}

} // namespace qaxutils::profile_engine
