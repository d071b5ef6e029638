// POSIX: the parsed text of one private-profile (INI) file: sections, entries and their index.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qaxutils::posix {

// Offsets are 32-bit to keep the index small; larger files are refused by the loader.
inline constexpr std::size_t kMaxProfileBytes = UINT32_MAX;

// ASCII case folding only: names match as Windows matches them, whatever the code page.
// Not noexcept on purpose: the standard library then keeps each node's hash instead of hashing
// long names again while it walks a bucket.
struct CFoldedHash {
    std::size_t operator()(std::string_view text) const;
};
struct CFoldedEqual {
    bool operator()(std::string_view first, std::string_view second) const noexcept;
};

std::string_view TrimBlanks(std::string_view text);

// One line of an entry: begin of the line, end of its text, end after its line break.
struct CProfileLine {
    std::uint32_t m_begin;
    std::uint32_t m_contentEnd;
    std::uint32_t m_end;
};

// An entry line split at its first "=", both parts trimmed; no "=" leaves the whole line as name.
struct CEntryParts {
    std::string_view m_name;
    std::string_view m_value;
    bool m_hasValue;
};
CEntryParts SplitEntryLine(std::string_view trimmedLine);

class CProfileText {
public:
    struct CSection {
        std::string_view m_name;
        std::uint32_t m_headerBegin;
        std::uint32_t m_end;      // where the next section's header starts, or the file's end
        std::uint32_t m_insertAt; // after the section's last non-blank line
        std::vector<CProfileLine> m_entries; // key lines and lines without "=", comments left out
        std::unordered_map<std::string_view, std::uint32_t, CFoldedHash, CFoldedEqual> m_keys;
    };

    // Parses the text; the object keeps it, and every name is a view into it.
    explicit CProfileText(std::string text);
    CProfileText(const CProfileText&) = delete;
    CProfileText& operator=(const CProfileText&) = delete;

    const std::string& Text() const { return m_text; }
    const std::vector<CSection>& Sections() const { return m_sections; }
    const CSection* FindSection(std::string_view name) const;
    const CProfileLine* FindKey(const CSection& section, std::string_view key) const;
    const CProfileLine* FindKey(std::string_view section, std::string_view key) const;
    std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const;
    std::string_view TrimmedLine(const CProfileLine& line) const;

    // Edits give the whole new text, or nothing when the file would not change.
    std::optional<std::string> WithValue(std::string_view section, std::string_view key,
                                         std::string_view value) const;
    std::optional<std::string> WithoutKey(std::string_view section, std::string_view key) const;
    std::optional<std::string> WithoutSection(std::string_view section) const;

    // How many texts have been parsed in this process, for tests of the cache.
    static std::uint64_t ParseCount();

private:
    void Parse();

    const std::string m_text;
    std::vector<CSection> m_sections;
    std::unordered_map<std::string_view, std::uint32_t, CFoldedHash, CFoldedEqual> m_sectionIndex;
};

} // namespace qaxutils::posix
