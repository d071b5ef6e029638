#include "text_escapes.h"

#include "text/hex_digits.h"

namespace qaxutils {

namespace {
// The length of the well-formed UTF-8 sequence that starts at text[at] with a byte of 0x80 or
// above, or 0 when there is none (overlong forms, surrogates and values beyond U+10FFFF
// included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t index) {
        return static_cast<unsigned char>(text[at + index]);
    };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t index = 2; index < length; ++index) {
        if (byte(index) < 0x80 || byte(index) > 0xBF) {
            return 0;
        }
    }
    return length;
}
} // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string QuoteText(std::string_view text) {
    std::string quoted = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, at);
            if (length > 0) {
                quoted.append(text.substr(at, length));
                at += length;
                continue;
            }
        }
        ++at;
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
            if (c < 0x20 || c >= 0x7F) {
                quoted += "\\x";
                quoted += kLowerHexDigits[c >> 4];
                quoted += kLowerHexDigits[c & 0xF];
            } else {
                quoted += static_cast<char>(c);
            }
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
