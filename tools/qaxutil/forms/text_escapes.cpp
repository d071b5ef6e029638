#include "text_escapes.h"

#include "text/control_characters.h"
#include "text/hex_digits.h"
#include "text/utf8_sequence.h"

namespace qaxutils {

namespace {
void AppendEscapedByte(std::string& quoted, unsigned char c) {
    switch (c) {
    case '\\':
        quoted += "\\\\";
        break;
    case '"':
        quoted += "\\\"";
        break;
    case '\t':
        quoted += "\\t";
        break;
    case '\n':
        quoted += "\\n";
        break;
    case '\r':
        quoted += "\\r";
        break;
    default:
        quoted += "\\x";
        quoted += kLowerHexDigits[c >> 4];
        quoted += kLowerHexDigits[c & 0xF];
    }
}
} // namespace

bool IsValidUtf8(std::string_view text) {
    bool wellFormed = true;
    for (std::size_t at = 0; at < text.size() && wellFormed;) {
        DecodeUtf8(text, at, wellFormed);
    }
    return wellFormed;
}

std::string QuoteText(std::string_view text) {
    std::string quoted = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        bool wellFormed = true;
        const char32_t code = DecodeUtf8(text, at, wellFormed);
        if (wellFormed && !IsControlCharacter(code) && code != '\\' && code != '"') {
            quoted.append(text.substr(start, at - start));
            continue;
        }
        // A C1 control character's two bytes each, like any byte that is no character.
        for (const char c : text.substr(start, at - start)) {
            AppendEscapedByte(quoted, static_cast<unsigned char>(c));
        }
    }
    return quoted + "\"";
}

bool ReadQuotedText(std::string_view line, std::size_t* at, std::string* text, std::string* error) {
    std::size_t index = *at + 1;
    text->clear();
    while (index < line.size() && line[index] != '"') {
        const char c = line[index++];
        if (c != '\\') {
            *text += c;
            continue;
        }
        if (index >= line.size()) {
            break;
        }
        const char escape = line[index++];
        switch (escape) {
        case '\\':
        case '"':
            *text += escape;
            break;
        case 't':
            *text += '\t';
            break;
        case 'n':
            *text += '\n';
            break;
        case 'r':
            *text += '\r';
            break;
        case 'x': {
            const int value =
                index + 1 < line.size() ? HexPairValue(line[index], line[index + 1]) : -1;
            if (value < 0) {
                *error = "\\x takes two hex digits";
                return false;
            }
            *text += static_cast<char>(value);
            index += 2;
            break;
        }
        default:
            *error =
                std::string("unknown escape \\") + escape + " (known: \\\\ \\\" \\t \\n \\r \\xNN)";
            return false;
        }
    }
    if (index >= line.size()) {
        *error = "the quoted text has no closing \"";
        return false;
    }
    *at = index + 1;
    return true;
}

std::string FormatHexBytes(std::string_view bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kLowerHexDigits[byte >> 4];
        hex += kLowerHexDigits[byte & 0xF];
    }
    return hex;
}

bool ParseHexBytes(std::string_view hex, std::string* bytes) {
    if (hex.size() % 2 != 0) {
        return false;
    }
    bytes->clear();
    bytes->reserve(hex.size() / 2);
    for (std::size_t at = 0; at < hex.size(); at += 2) {
        const int value = HexPairValue(hex[at], hex[at + 1]);
        if (value < 0) {
            return false;
        }
        *bytes += static_cast<char>(value);
    }
    return true;
}

} // namespace qaxutils
