#include "text_escapes.h"

#include "text/hex_digits.h"
#include "text/utf8_sequence.h"

namespace qaxutils {

namespace {
// The length of the well-formed UTF-8 sequence that starts at text[at], or 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    bool wellFormed = true;
    std::size_t end = at;
    DecodeUtf8(text, end, wellFormed);
    return wellFormed ? end - at : 0;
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
