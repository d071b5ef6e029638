// POSIX implementation of the .reg export-file parser behind the registry view.
#include "platform/posix/registry/registry_file.h"

#include "platform/posix/kernel/ascii_case.h"
#include "platform/posix/kernel/utf_conversion.h"
#include "text/hex_digits.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace qaxutils::posix {
namespace {
constexpr std::string_view kVersion5Header = "Windows Registry Editor Version 5.00";
constexpr std::string_view kVersion4Header = "REGEDIT4";

// A parse error of one line; caught once, at the top, and turned into the report.
struct CParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimmedLeft(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view Trimmed(std::string_view text) {
    text = TrimmedLeft(text);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// What may follow a complete value: blanks and a comment.
void ExpectEndOfLine(std::string_view rest) {
    rest = TrimmedLeft(rest);
    if (!rest.empty() && rest.front() != ';') {
        throw CParseError("unexpected text after the value: \"" + std::string(rest) + "\"");
    }
}

// A quoted text starting at text[0] == '"'; `text` is left after the closing quote.
std::string ReadQuoted(std::string_view& text) {
    std::string result;
    std::size_t at = 1;
    while (at < text.size() && text[at] != '"') {
        if (text[at] != '\\') {
            result.push_back(text[at++]);
            continue;
        }
        if (at + 1 >= text.size()) {
            break;
        }
        switch (text[at + 1]) {
        case '\\':
            result.push_back('\\');
            break;
        case '"':
            result.push_back('"');
            break;
        case 'n':
            result.push_back('\n');
            break;
        case 'r':
            result.push_back('\r');
            break;
        case '0':
            result.push_back('\0');
            break;
        default:
            throw CParseError(std::string("unknown escape \\") + text[at + 1]);
        }
        at += 2;
    }
    if (at >= text.size()) {
        throw CParseError("a quoted text has no closing quote");
    }
    text.remove_prefix(at + 1);
    return result;
}

std::vector<BYTE> ReadHexList(std::string_view text) {
    std::vector<BYTE> bytes;
    text = Trimmed(text);
    while (!text.empty() && text.front() != ';') {
        const int byte = text.size() < 2 ? -1 : HexPairValue(text[0], text[1]);
        if (byte < 0) {
            throw CParseError("a hex byte is not two hex digits: \"" + std::string(text) + "\"");
        }
        bytes.push_back(static_cast<BYTE>(byte));
        text = TrimmedLeft(text.substr(2));
        if (!text.empty() && text.front() == ',') {
            text = TrimmedLeft(text.substr(1));
            if (text.empty()) {
                throw CParseError("a hex list ends with a comma");
            }
        } else if (!text.empty() && text.front() != ';') {
            throw CParseError("hex bytes must be separated by commas");
        }
    }
    return bytes;
}

bool IsTextType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Text data of a version 5.00 file is UTF-16LE; the view hands out the narrow form.
std::vector<BYTE> NarrowedText(const std::vector<BYTE>& utf16) {
    if (utf16.size() % 2 != 0) {
        throw CParseError("UTF-16 text data has an odd number of bytes");
    }
    const std::string narrow = NarrowUtf16(
        Utf16FromBytes({reinterpret_cast<const char*>(utf16.data()), utf16.size()}, false));
    return {narrow.begin(), narrow.end()};
}

class CParser {
public:
    explicit CParser(bool unicode) : m_unicode(unicode) {}

    void ParseLine(std::string_view line) {
        if (line.empty() || line.front() == ';') {
            return;
        }
        if (line.front() == '[') {
            ParseKeyLine(line);
        } else if (line.front() == '"' || line.front() == '@') {
            ParseValueLine(line);
        } else {
            throw CParseError("neither a key, a value nor a comment: \"" + std::string(line) +
                              "\"");
        }
    }

    CRegistryTree TakeTree() { return std::move(m_tree); }

private:
    static std::string KeyPath(std::string_view name) {
        std::string path;
        std::size_t start = 0;
        while (start <= name.size()) {
            const std::size_t end = std::min(name.find('\\', start), name.size());
            const std::string_view part = name.substr(start, end - start);
            if (part.empty() && end != name.size()) {
                throw CParseError("the key name has an empty part: \"" + std::string(name) + "\"");
            }
            if (path.empty()) {
                path = CanonicalRootName(part);
                if (path.empty()) {
                    throw CParseError("unknown root key \"" + std::string(part) + "\"");
                }
            } else if (!part.empty()) {
                path += '\\' + LowerAscii(part);
            }
            start = end + 1;
        }
        return path;
    }

    void ParseKeyLine(std::string_view line) {
        if (line.back() != ']' || line.size() < 3) {
            throw CParseError("a key line must be [KEY]: \"" + std::string(line) + "\"");
        }
        std::string_view name = line.substr(1, line.size() - 2);
        m_current = nullptr;
        if (name.front() == '-') {
            DeleteKey(KeyPath(name.substr(1)));
            return;
        }
        m_current = &m_tree.m_keys[KeyPath(name)];
    }

    // Removes the key and every key below it, which sort together in one run. Its parent stays,
    // also when only this key made it exist.
    void DeleteKey(const std::string& path) {
        auto& keys = m_tree.m_keys;
        const std::string below = path + '\\';
        const auto first = keys.lower_bound(below);
        auto last = first;
        while (last != keys.end() && last->first.starts_with(below)) {
            ++last;
        }
        const bool keysBelow = first != last;
        keys.erase(first, last);
        const bool removed = keys.erase(path) > 0 || keysBelow;
        const std::size_t parentEnd = path.rfind('\\');
        if (removed && parentEnd != std::string::npos) {
            keys.try_emplace(path.substr(0, parentEnd));
        }
    }

    void ParseValueLine(std::string_view line) {
        if (m_current == nullptr) {
            throw CParseError("a value outside any key");
        }
        std::string name;
        if (line.front() == '@') {
            line.remove_prefix(1);
        } else {
            name = ReadQuoted(line);
        }
        line = TrimmedLeft(line);
        if (line.empty() || line.front() != '=') {
            throw CParseError("a value name must be followed by =");
        }
        line = TrimmedLeft(line.substr(1));
        auto& values = m_current->m_values;
        if (!line.empty() && line.front() == '-') {
            ExpectEndOfLine(line.substr(1));
            values.erase(LowerAscii(name));
            return;
        }
        values[LowerAscii(name)] = ParseData(line);
    }

    CRegistryValue ParseData(std::string_view data) {
        CRegistryValue value;
        if (!data.empty() && data.front() == '"') {
            const std::string text = ReadQuoted(data);
            ExpectEndOfLine(data);
            value.m_type = REG_SZ;
            value.m_data.assign(text.begin(), text.end());
            value.m_data.push_back(0);
        } else if (data.starts_with("dword:")) {
            data.remove_prefix(6);
            std::size_t digits = 0;
            DWORD number = 0;
            while (digits < data.size() && HexDigitValue(data[digits]) >= 0) {
                number = (number << 4) | static_cast<DWORD>(HexDigitValue(data[digits++]));
            }
            if (digits == 0 || digits > 8) {
                throw CParseError("a dword needs one to eight hex digits");
            }
            ExpectEndOfLine(data.substr(digits));
            value.m_type = REG_DWORD;
            value.m_data = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8),
                            static_cast<BYTE>(number >> 16), static_cast<BYTE>(number >> 24)};
        } else if (data.starts_with("hex:")) {
            value.m_type = REG_BINARY;
            value.m_data = ReadHexList(data.substr(4));
        } else if (data.starts_with("hex(")) {
            const std::size_t close = data.find("):");
            const std::string_view type =
                data.substr(4, close == std::string_view::npos ? 0 : close - 4);
            if (type.empty() || type.size() > 8 ||
                !std::all_of(type.begin(), type.end(),
                             [](char c) { return HexDigitValue(c) >= 0; })) {
                throw CParseError("a typed hex value must be hex(N): with N in hex");
            }
            value.m_type = static_cast<DWORD>(std::stoul(std::string(type), nullptr, 16));
            value.m_data = ReadHexList(data.substr(close + 2));
            if (m_unicode && IsTextType(value.m_type)) {
                value.m_data = NarrowedText(value.m_data);
            }
        } else {
            throw CParseError("unknown value data: \"" + std::string(data) + "\"");
        }
        return value;
    }

    bool m_unicode;
    CRegistryKey* m_current = nullptr; // the key that value lines belong to; entries stay put
    CRegistryTree m_tree;
};

// The file's text in the narrow encoding.
std::string DecodeText(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) {
        bytes.remove_prefix(2);
        if (bytes.size() % 2 != 0) {
            throw CParseError("the UTF-16 file has an odd number of bytes");
        }
        return NarrowUtf16(Utf16FromBytes(bytes, false));
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    return std::string(bytes);
}
} // namespace

const CRegistryKey* CRegistryTree::Find(std::string_view path) const {
    if (const auto found = m_keys.find(path); found != m_keys.end()) {
        return &found->second;
    }
    static const CRegistryKey kAncestor;
    const std::string below = std::string(path) + '\\';
    const auto next = m_keys.lower_bound(below);
    return next != m_keys.end() && next->first.starts_with(below) ? &kAncestor : nullptr;
}

std::string CanonicalRootName(std::string_view root) {
    static constexpr std::pair<std::string_view, std::string_view> kRoots[] = {
        {"hkey_local_machine", "hklm"},
        {"hkey_current_user", "hkcu"},
        {"hkey_classes_root", "hkcr"},
        {"hkey_users", "hku"},
        {"hkey_current_config", "hkcc"}};
    const std::string lowered = LowerAscii(root);
    for (const auto& [name, abbreviation] : kRoots) {
        if (lowered == name || lowered == abbreviation) {
            return std::string(name);
        }
    }
    return {};
}

CRegistryParse ParseRegistryFile(std::string_view bytes) {
    std::size_t lineNumber = 1;
    try {
        const std::string text = DecodeText(bytes);
        std::vector<std::string_view> lines;
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            lines.push_back(std::string_view(text).substr(start, end - start));
            start = end + 1;
        }
        std::size_t at = 0;
        while (at < lines.size() && Trimmed(lines[at]).empty()) {
            ++at;
        }
        lineNumber = std::min(at + 1, lines.size());
        const std::string_view header = at < lines.size() ? Trimmed(lines[at]) : "";
        if (header != kVersion5Header && header != kVersion4Header) {
            throw CParseError("the file does not start with \"" + std::string(kVersion5Header) +
                              "\" or \"" + std::string(kVersion4Header) + "\"");
        }
        CParser parser(header == kVersion5Header);
        for (++at; at < lines.size(); ++at) {
            lineNumber = at + 1;
            std::string logical(Trimmed(lines[at]));
            // Long hex lists go on over several lines, each but the last ending in a backslash.
            while (!logical.starts_with(';') && logical.ends_with('\\') && at + 1 < lines.size()) {
                logical.pop_back();
                logical += Trimmed(lines[++at]);
            }
            parser.ParseLine(logical);
        }
        return {parser.TakeTree(), {}};
    } catch (const CParseError& error) {
        return {std::nullopt, "line " + std::to_string(lineNumber) + ": " + error.what()};
    }
}

} // namespace qaxutils::posix
