// POSIX implementation of the terminal-safe form of a text.
#include "platform/posix/ui/terminal_text.h"

#include "platform/posix/kernel/utf_conversion.h"
#include "text/control_characters.h"
#include "text/hex_digits.h"

#include <algorithm>
#include <cctype>

namespace qaxutils::posix {
namespace {
void AppendEscaped(std::string& shown, std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        shown.append("\\x")
            .append(1, kLowerHexDigits[byte >> 4])
            .append(1, kLowerHexDigits[byte & 0xF]);
    }
}
} // namespace

std::string EscapedForTerminal(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        bool wellFormed = true;
        const char32_t code = DecodeUtf8(text, at, wellFormed);
        const std::string_view bytes = text.substr(start, at - start);
        if (code == '\r' && at < text.size() && text[at] == '\n') {
            continue; // a Windows line end: its "\n" ends the line
        }
        if ((IsControlCharacter(code) && code != '\n' && code != '\t') || !wellFormed) {
            AppendEscaped(shown, bytes);
        } else {
            shown.append(bytes);
        }
    }
    return shown;
}

std::string Trimmed(std::string text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    return text;
}

} // namespace qaxutils::posix
