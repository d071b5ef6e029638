// POSIX: the parsed text of one private-profile (INI) file: sections, entries and their index.
#pragma once

#include "platform/posix/profile/engine/profile_file_form.h"
#include "platform/posix/profile/engine/profile_name_index.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qaxutils::profile_engine {

// Offsets are 32-bit to keep the index small; larger files are refused by the loader.
inline constexpr std::size_t kMaxProfileBytes = UINT32_MAX;

std::string_view TrimBlanks(std::string_view text);
inline bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// The line break of the lines that writes add.
inline constexpr std::string_view kWrittenLineBreak = "\r\n";
// Where the lines of a text end: before the zero bytes that a file written with its string's
// terminator ends in. They are no line, and edits keep them last. (npos + 1 is 0: a text of zero
// bytes alone has no lines.)
inline std::size_t FindLinesEnd(std::string_view text) {
    return text.find_last_not_of('\0') + 1;
}
// A written entry line, "key=value", and a written section header, "[name]", each with its break.
inline void AppendEntryLine(std::string& text, std::string_view key, std::string_view value) {
    text.append(key).append("=").append(value).append(kWrittenLineBreak);
}
inline void AppendSectionHeader(std::string& text, std::string_view name) {
    text.append("[").append(name).append("]").append(kWrittenLineBreak);
}

// One line of an entry: begin of the line, end of its text, end after its line break, and the
// number of its section.
struct CProfileLine {
    std::uint32_t m_begin;
    std::uint32_t m_contentEnd;
    std::uint32_t m_end;
    std::uint32_t m_section;

    bool operator==(const CProfileLine&) const = default;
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
        std::uint32_t m_nameBegin;
        std::uint32_t m_nameLength;
        std::uint32_t m_headerBegin;
        std::uint32_t m_insertAt; // after the section's last non-blank line
        std::uint32_t m_firstEntry;
        std::uint32_t m_entryEnd;

        bool operator==(const CSection&) const = default;
    };

    // Parses the text; the object keeps it, and every name is a view into it. The form is the
    // encoding of the file it came from, which a write keeps.
    explicit CProfileText(std::string text, ProfileFileForm form = ProfileFileForm::Narrow);
    // A copy is the pending text of a write: edited in place, then handed to the cache.
    CProfileText(const CProfileText&) = default;
    CProfileText& operator=(const CProfileText&) = delete;

    const std::string& Text() const { return m_text; }
    ProfileFileForm Form() const { return m_form; }
    // The text, its tables and its index (as large as it will be, while not yet built), for the
    // cache's memory bound.
    std::size_t MemoryBytes() const;
    const std::vector<CSection>& Sections() const { return m_sections; }
    std::string_view NameOf(const CSection& section) const {
        return std::string_view(m_text).substr(section.m_nameBegin, section.m_nameLength);
    }
    // Key lines and lines without "=" of the section, in file order; comments left out.
    std::span<const CProfileLine> Entries(const CSection& section) const;
    const CSection* FindSection(std::string_view name) const;
    const CProfileLine* FindKey(const CSection& section, std::string_view key) const;
    const CProfileLine* FindKey(std::string_view section, std::string_view key) const;
    std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const;
    std::string_view TrimmedLine(const CProfileLine& line) const;

    // Edits in place; false when the text would not change. The tables and the index follow the
    // edit (only a removed section has the index built again from the tables): a write never
    // parses the whole text again.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    bool RemoveKey(std::string_view section, std::string_view key);
    bool RemoveSection(std::string_view section);

    // How many texts have been parsed in this process, for tests of the cache.
    static std::uint64_t ParseCount();

private:
    // The section and key indexes, built when a lookup or an edit first needs them: a read that
    // walks the tables never pays for them. Shared texts are read by several threads at once, so
    // the build is done once under the lock; a copy takes them over once built.
    struct CLazyIndexes {
        CLazyIndexes() = default;
        CLazyIndexes(const CLazyIndexes& other);
        CLazyIndexes& operator=(const CLazyIndexes&) = delete;
        // Empty and not built, as for a text parsed again.
        void Drop();

        std::atomic<bool> m_built{false};
        std::mutex m_building;
        CNameIndex m_sectionIndex; // section numbers by name
        CNameIndex m_keyIndex;     // entry numbers by section number and key name
        // A key stands twice in one section: removing the first one must bring the next to light.
        bool m_hasDuplicateKeys = false;
    };

    void Parse();
    CLazyIndexes& Indexes() const;
    void BuildIndexes() const;
    void AppendSection(std::string_view name, std::string_view key, std::string_view value);
    void InsertEntry(std::uint32_t section, std::string_view key, std::string_view value);
    void ReplaceEntry(std::uint32_t entry, const std::string& line);
    std::uint32_t LastContentEndBefore(const CSection& section, std::uint32_t at) const;
    // FindLinesEnd of the text.
    std::uint32_t LinesEnd() const;
    // Where the next section's header starts, or the end of the lines.
    std::uint32_t SectionEnd(std::uint32_t section) const;
    // Lines and sections from `first` on move by `bytes` (wrapping, for a negative move); the
    // sections' entry numbers by `entries`.
    void ShiftEntriesFrom(std::size_t first, std::uint32_t bytes);
    void ShiftSectionsFrom(std::size_t first, std::uint32_t bytes, std::uint32_t entries);
    std::uint32_t IndexOf(const CSection& section) const;
    CNameIndex::CScopedName SectionNameOf(std::uint32_t section) const;
    CNameIndex::CScopedName KeyNameOf(std::uint32_t entry) const;

    std::string m_text;
    const ProfileFileForm m_form;
    std::vector<CSection> m_sections;
    std::vector<CProfileLine> m_entries;
    mutable CLazyIndexes m_indexes;
};

} // namespace qaxutils::profile_engine
