#include "profile_ini_form.h"

#include "text_escapes.h"

#include <charconv>

namespace qaxutils {

namespace {
constexpr char kHeader[] =
    "# Encrypted profile, deciphered. Entries: text KEY = \"TEXT\" | integer KEY = NUMBER |\n"
    "# bytes KEY = HEX. Escapes in quotes: \\\\ \\\" \\t \\n \\r \\xNN.\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// No blanks at either end, nothing that the syntax gives a meaning, no control bytes.
bool HoldsNoSyntax(std::string_view name) {
    if (name.empty() || IsBlank(name.front()) || IsBlank(name.back()) || name.front() == '#' ||
        name.front() == ';') {
        return false;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '"' || c == '\\' || c == '=' || c == '[' ||
            c == ']') {
            return false;
        }
    }
    return true;
}

// Bare names are those that read back unchanged: nothing of the syntax, no byte outside
// well-formed UTF-8.
bool CanStandBare(std::string_view name) {
    return HoldsNoSyntax(name) && IsValidUtf8(name);
}

// Written bare only where quoting would escape nothing either: a C1 control character reads back
// bare, but is never shown as it stands. Quoting that escapes nothing leaves well-formed UTF-8.
void AppendName(std::string_view name, std::string* text) {
    const std::size_t start = text->size();
    AppendQuotedText(name, text);
    if (text->size() - start == name.size() + 2 && HoldsNoSyntax(name)) {
        text->resize(start);
        text->append(name);
    }
}

void AppendEntry(const CProfileEntry& entry, std::string* text) {
    *text += NameEntryKind(entry.m_kind);
    *text += ' ';
    AppendName(entry.m_key, text);
    *text += " = ";
    switch (entry.m_kind) {
    case EEntryKind::Text:
        AppendQuotedText(entry.m_bytes, text);
        break;
    case EEntryKind::Integer: {
        char digits[16];
        const std::to_chars_result end =
            std::to_chars(digits, digits + sizeof digits, entry.m_integer);
        text->append(digits, end.ptr);
        break;
    }
    case EEntryKind::Bytes:
        AppendHexBytes(entry.m_bytes, text);
        break;
    }
    *text += '\n';
}

// Reading one line, left to right.
class CIniLineReader {
public:
    explicit CIniLineReader(std::string_view line) : m_line(line) {}

    void SkipBlanks() {
        while (m_at < m_line.size() && IsBlank(m_line[m_at])) {
            ++m_at;
        }
    }
    bool AtEnd() {
        SkipBlanks();
        return m_at == m_line.size();
    }
    bool Take(char c) {
        SkipBlanks();
        if (m_at < m_line.size() && m_line[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    std::string_view Word() {
        SkipBlanks();
        const std::size_t start = m_at;
        while (m_at < m_line.size() && !IsBlank(m_line[m_at]) && m_line[m_at] != '=') {
            ++m_at;
        }
        return m_line.substr(start, m_at - start);
    }
    // A quoted name, or a bare one up to the character that ends it, blanks trimmed.
    bool Name(char end, std::string* name, std::string* error) {
        SkipBlanks();
        if (m_at < m_line.size() && m_line[m_at] == '"') {
            return ReadQuotedText(m_line, &m_at, name, error);
        }
        const std::size_t start = m_at;
        while (m_at < m_line.size() && m_line[m_at] != end) {
            ++m_at;
        }
        std::string_view bare = m_line.substr(start, m_at - start);
        while (!bare.empty() && IsBlank(bare.back())) {
            bare.remove_suffix(1);
        }
        if (bare.empty()) {
            *error = "a name is missing (write \"\" for an empty key name)";
            return false;
        }
        if (!CanStandBare(bare)) {
            *error = "the name " + QuoteText(bare) + " must be written in quotes";
            return false;
        }
        *name = bare;
        return true;
    }
    bool Quoted(std::string* text, std::string* error) {
        SkipBlanks();
        if (m_at >= m_line.size() || m_line[m_at] != '"') {
            *error = "a text is written in double quotes";
            return false;
        }
        return ReadQuotedText(m_line, &m_at, text, error);
    }
    std::string_view Rest() {
        SkipBlanks();
        std::string_view rest = m_line.substr(m_at);
        while (!rest.empty() && IsBlank(rest.back())) {
            rest.remove_suffix(1);
        }
        m_at = m_line.size();
        return rest;
    }

private:
    std::string_view m_line;
    std::size_t m_at = 0;
};

// Hex digit pairs, with blanks between pairs for the reader's eye.
bool ParseSpacedHex(std::string_view text, std::string* bytes) {
    if (text.find_first_of(" \t") == std::string_view::npos) {
        return ParseHexBytes(text, bytes);
    }
    std::string digits;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!IsBlank(text[at])) {
            digits += text[at];
        } else if (digits.size() % 2 != 0) {
            return false;
        }
    }
    return ParseHexBytes(digits, bytes);
}

bool ParseEntryValue(CIniLineReader& reader, CProfileEntry* entry, std::string* error) {
    if (entry->m_kind == EEntryKind::Text) {
        return reader.Quoted(&entry->m_bytes, error);
    }
    const std::string_view value = reader.Rest();
    if (entry->m_kind == EEntryKind::Integer) {
        if (!ParseEntryInteger(value, &entry->m_integer)) {
            *error = "an integer is a decimal number from -2147483648 to 2147483647";
            return false;
        }
        return true;
    }
    if (!ParseSpacedHex(value, &entry->m_bytes) || entry->m_bytes.empty()) {
        *error = "bytes are pairs of hex digits, at least one pair";
        return false;
    }
    return true;
}

bool ParseLine(std::string_view line, int lineNumber, CProfileContent* content,
               std::string* error) {
    CIniLineReader reader(line);
    if (reader.AtEnd() || IsIniCommentLine(line)) {
        return true;
    }
    if (reader.Take('[')) {
        CProfileSection section;
        if (!reader.Name(']', &section.m_name, error)) {
            return false;
        }
        if (!reader.Take(']') || !reader.AtEnd()) {
            *error = "a section header is [NAME] alone on its line";
            return false;
        }
        content->m_sections.push_back(std::move(section));
        return true;
    }
    CProfileEntry entry;
    entry.m_line = lineNumber;
    const std::string_view kind = reader.Word();
    if (!ParseEntryKind(kind, &entry.m_kind)) {
        *error = "expected [SECTION] or an entry: text, integer or bytes, then KEY = VALUE";
        return false;
    }
    if (content->m_sections.empty()) {
        *error = "an entry before the first [SECTION]";
        return false;
    }
    if (!reader.Name('=', &entry.m_key, error)) {
        return false;
    }
    if (!reader.Take('=')) {
        *error = "expected = after the key name";
        return false;
    }
    if (!ParseEntryValue(reader, &entry, error)) {
        return false;
    }
    if (!reader.AtEnd()) {
        *error = "unexpected text after the value";
        return false;
    }
    content->m_sections.back().m_entries.push_back(std::move(entry));
    return true;
}
} // namespace

std::string_view IniFormHeader() {
    return kHeader;
}

void AppendIniSection(const CProfileSection& section, std::string* text) {
    *text += "\n[";
    AppendName(section.m_name, text);
    *text += "]\n";
    for (const CProfileEntry& entry : section.m_entries) {
        AppendEntry(entry, text);
    }
}

std::string FormatIniProfile(const CProfileContent& content) {
    std::string text(IniFormHeader());
    for (const CProfileSection& section : content.m_sections) {
        AppendIniSection(section, &text);
    }
    return text;
}

CProfileContent ParseIniProfile(std::string_view text) {
    CProfileContent content;
    int lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        start = end + 1;
        ++lineNumber;
        std::string problem;
        if (!ParseLine(line, lineNumber, &content, &problem)) {
            Fail("line " + std::to_string(lineNumber) + ": " + problem);
        }
    }
    CheckProfileContent(content);
    return content;
}

bool IsIniCommentLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && (line[first] == '#' || line[first] == ';');
}

std::string FormatIniName(std::string_view name) {
    std::string text;
    AppendName(name, &text);
    return text;
}

void AppendIniEntry(const CProfileEntry& entry, std::string* text) {
    AppendEntry(entry, text);
}

} // namespace qaxutils
