// POSIX: the parsed text of one private-profile (INI) file: sections, entries and their index.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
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
        std::uint32_t m_firstEntry;
        std::uint32_t m_entryEnd;
    };

    // Parses the text; the object keeps it, and every name is a view into it.
    explicit CProfileText(std::string text);
    CProfileText(const CProfileText&) = delete;
    CProfileText& operator=(const CProfileText&) = delete;

    const std::string& Text() const { return m_text; }
    const std::vector<CSection>& Sections() const { return m_sections; }
    // Key lines and lines without "=" of the section, in file order; comments left out.
    std::span<const CProfileLine> Entries(const CSection& section) const;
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
    // A key is found by its section's index and its case-folded name. One index for the whole
    // file keeps the cost of a small section low, in files of many sections.
    struct CKeyName {
        std::uint32_t m_section;
        std::string_view m_name;
    };
    struct CKeyNameHash {
        std::size_t operator()(const CKeyName& key) const;
    };
    struct CKeyNameEqual {
        bool operator()(const CKeyName& first, const CKeyName& second) const;
    };

    void Parse();
    std::uint32_t IndexOf(const CSection& section) const;

    const std::string m_text;
    std::vector<CSection> m_sections;
    std::vector<CProfileLine> m_entries;
    std::unordered_map<std::string_view, std::uint32_t, CFoldedHash, CFoldedEqual> m_sectionIndex;
    std::unordered_map<CKeyName, std::uint32_t, CKeyNameHash, CKeyNameEqual> m_keyIndex;
};

} // namespace qaxutils::posix
