#include "text_escapes.h"

#include "text/control_characters.h"
#include "text/hex_digits.h"
#include "text/utf8_sequence.h"

#include <algorithm>
#include <array>

namespace qaxutils {

namespace {
// How a text is shown: in quotes (with \\ \" \t \n \r named), or as a message (every escape
// \xNN, quotes and backslashes as they are, line feeds, tabs and bytes outside UTF-8 too).
enum class EShownAs { Quoted, Message };

void AppendEscapedByte(std::string& shown, unsigned char c, EShownAs form) {
    const char* named = nullptr;
    if (form == EShownAs::Quoted) {
        switch (c) {
        case '\\':
            named = "\\\\";
            break;
        case '"':
            named = "\\\"";
            break;
        case '\t':
            named = "\\t";
            break;
        case '\n':
            named = "\\n";
            break;
        case '\r':
            named = "\\r";
            break;
        default:
            break;
        }
    }
    if (named != nullptr) {
        shown += named;
        return;
    }
    shown += "\\x";
    shown += kLowerHexDigits[c >> 4];
    shown += kLowerHexDigits[c & 0xF];
}

// Printable ASCII that the form shows as it stands: most of any text, so taken in runs.
bool IsShownAsItStands(char c, EShownAs form) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7F && (form == EShownAs::Message || (c != '\\' && c != '"'));
}

// Appends the text with each byte of a control character (a C1 one has two) and of what is not
// well-formed UTF-8 escaped, and in quotes the quote and the backslash too.
void AppendShown(std::string& shown, std::string_view text, EShownAs form) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        while (at < text.size() && IsShownAsItStands(text[at], form)) {
            ++at;
        }
        if (at != start) {
            shown.append(text.substr(start, at - start));
            continue;
        }
        bool wellFormed = true;
        const char32_t code = DecodeUtf8(text, at, wellFormed);
        const bool special = form == EShownAs::Quoted && (code == '\\' || code == '"');
        const bool kept =
            form == EShownAs::Message && (!wellFormed || code == '\n' || code == '\t');
        if ((kept || (wellFormed && !IsControlCharacter(code))) && !special) {
            shown.append(text.substr(start, at - start));
            continue;
        }
        for (const char c : text.substr(start, at - start)) {
            AppendEscapedByte(shown, static_cast<unsigned char>(c), form);
        }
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

void AppendQuotedText(std::string_view text, std::string* quoted) {
    *quoted += '"';
    AppendShown(*quoted, text, EShownAs::Quoted);
    *quoted += '"';
}

std::string QuoteText(std::string_view text) {
    std::string quoted;
    AppendQuotedText(text, &quoted);
    return quoted;
}

std::string ShowMessage(std::string_view message) {
    std::string shown;
    AppendShown(shown, message, EShownAs::Message);
    return shown;
}

bool ReadQuotedText(std::string_view line, std::size_t* at, std::string* text, std::string* error) {
    std::size_t index = *at + 1;
    text->clear();
    while (index < line.size() && line[index] != '"') {
        // What stands between escapes is taken as a whole.
        const std::size_t plain = std::min(line.find_first_of("\"\\", index), line.size());
        if (plain != index) {
            text->append(line.substr(index, plain - index));
            index = plain;
            continue;
        }
        ++index;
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

namespace {
// The bytes that a json string cannot hold as they stand, or may start a C1 character (0xC2).
constexpr std::array<bool, 256> kJsonSpecialBytes = [] {
    std::array<bool, 256> special{};
    for (std::size_t c = 0; c < 0x20; ++c) {
        special[c] = true;
    }
    special['"'] = special['\\'] = special[0x7F] = special[0xC2] = true;
    return special;
}();

const char* NamedJsonEscape(char c) {
    switch (c) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\b':
        return "\\b";
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\f':
        return "\\f";
    case '\r':
        return "\\r";
    default:
        return nullptr;
    }
}
} // namespace

void AppendJsonString(std::string_view utf8, std::string* json) {
    *json += '"';
    std::size_t plainFrom = 0;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const auto c = static_cast<unsigned char>(utf8[at]);
        if (!kJsonSpecialBytes[c]) {
            continue;
        }
        // Well-formed: 0xC2 then 0x80 to 0x9F is always one C1 character.
        const bool isC1 =
            c == 0xC2 && at + 1 < utf8.size() && static_cast<unsigned char>(utf8[at + 1]) <= 0x9F;
        if (c == 0xC2 && !isC1) {
            continue;
        }
        // Plain bytes go in runs, one append each.
        json->append(utf8.substr(plainFrom, at - plainFrom));
        if (const char* named = NamedJsonEscape(static_cast<char>(c))) {
            *json += named;
        } else {
            const unsigned code = isC1 ? static_cast<unsigned char>(utf8[++at]) : c;
            const char escape[] = {
                '\\', 'u', '0', '0', kLowerHexDigits[code >> 4], kLowerHexDigits[code & 0xF]};
            json->append(escape, sizeof escape);
        }
        plainFrom = at + 1;
    }
    json->append(utf8.substr(plainFrom));
    *json += '"';
}

void AppendHexBytes(std::string_view bytes, std::string* hex) {
    const std::size_t start = hex->size();
    hex->resize(start + bytes.size() * 2);
    char* at = hex->data() + start;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *at++ = kLowerHexDigits[byte >> 4];
        *at++ = kLowerHexDigits[byte & 0xF];
    }
}

std::string FormatHexBytes(std::string_view bytes) {
    std::string hex;
    AppendHexBytes(bytes, &hex);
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
