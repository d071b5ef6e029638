// POSIX implementation of the UTF-8 / UTF-16 conversions of the Win32 layer.
#include "platform/posix/kernel/utf_conversion.h"

namespace qaxutils::posix {
namespace {
void AppendUtf16(std::u16string& out, char32_t code) {
    if (code >= 0x10000) {
        code -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(code));
    }
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

} // namespace

std::u16string WidenUtf8(std::string_view narrow) {
    bool wellFormed = true;
    return WidenUtf8(narrow, wellFormed);
}

std::u16string WidenUtf8(std::string_view narrow, bool& wellFormed) {
    wellFormed = true;
    std::u16string wide;
    wide.reserve(narrow.size());
    for (std::size_t at = 0; at < narrow.size();) {
        AppendUtf16(wide, DecodeUtf8(narrow, at, wellFormed));
    }
    return wide;
}

std::string NarrowUtf16(std::u16string_view wide) {
    bool wellFormed = true;
    return NarrowUtf16(wide, wellFormed);
}

std::string NarrowUtf16(std::u16string_view wide, bool& wellFormed) {
    wellFormed = true;
    std::string narrow;
    narrow.reserve(wide.size());
    for (std::size_t at = 0; at < wide.size(); ++at) {
        const char16_t unit = wide[at];
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < wide.size() && wide[at + 1] >= 0xDC00 &&
            wide[at + 1] <= 0xDFFF) {
            const char16_t low = wide[++at];
            AppendUtf8(narrow, 0x10000 + (static_cast<char32_t>(unit - 0xD800) << 10) +
                                   static_cast<char32_t>(low - 0xDC00));
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            wellFormed = false;
            AppendUtf8(narrow, kReplacementCharacter);
        } else {
            AppendUtf8(narrow, unit);
        }
    }
    return narrow;
}

std::u16string Utf16FromBytes(std::string_view bytes, bool bigEndian) {
    std::u16string wide;
    wide.reserve(bytes.size() / 2);
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        wide.push_back(
            static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    return wide;
}

} // namespace qaxutils::posix
