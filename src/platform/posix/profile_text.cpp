// POSIX: parsing and lookup of private-profile text (sections, keys, case-folded index).
#include "platform/posix/profile_text.h"

#include <atomic>

namespace qaxutils::posix {

namespace {

// Parses profile text once, in the constructor, into sections, entry lines and two indexes, and
// answers lookups from these. Lines are kept as offsets into the text and names as views of it. A
// key lookup trims the names asked for, finds the section, then finds the key by section number
// and name. Names compare without regard to ASCII case, and the first of several equal names wins.
std::atomic<std::uint64_t> g_parseCount{0};

// Folds only A to Z, whatever the locale; other bytes, such as those of accented letters, must
// match exactly.
char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

std::size_t CFoldedHash::operator()(std::string_view text) const {
    std::uint64_t hash = 14695981039346656037ULL; // FNV-1a
    for (char c : text) {
        // The folded character is hashed, because names that CFoldedEqual calls equal must hash
        // alike: Key and KEY give one hash.
        hash = (hash ^ static_cast<unsigned char>(FoldCase(c))) * 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash);
}

bool CFoldedEqual::operator()(std::string_view first, std::string_view second) const noexcept {
    if (first.size() != second.size()) {
        return false;
    }
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (FoldCase(first[i]) != FoldCase(second[i])) {
            return false;
        }
    }
    return true;
}

std::string_view TrimBlanks(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

CEntryParts SplitEntryLine(std::string_view trimmedLine) {
    // The first equals sign splits the line: "a = b=c" gives the name a and the value b=c. "k="
    // has a value, though an empty one, while "k" has none.
    std::size_t equals = trimmedLine.find('=');
    if (equals == std::string_view::npos) {
        return {trimmedLine, {}, false};
    }
    return {TrimBlanks(trimmedLine.substr(0, equals)), TrimBlanks(trimmedLine.substr(equals + 1)),
            true};
}

std::size_t CProfileText::CKeyNameHash::operator()(const CKeyName& key) const {
    // The section number is mixed in so that a key name used in many sections does not give the
    // same hash in each.
    return CFoldedHash()(key.m_name) ^
           (static_cast<std::size_t>(key.m_section) * 0x9E3779B97F4A7C15ULL);
}

bool CProfileText::CKeyNameEqual::operator()(const CKeyName& first, const CKeyName& second) const {
    return first.m_section == second.m_section && CFoldedEqual()(first.m_name, second.m_name);
}

CProfileText::CProfileText(std::string text) : m_text(std::move(text)) {
    Parse();
    g_parseCount.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t CProfileText::ParseCount() {
    return g_parseCount.load(std::memory_order_relaxed);
}

void CProfileText::Parse() {
    const std::string_view text(m_text);
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t contentEnd = position;
        while (contentEnd < text.size() && !IsLineBreak(text[contentEnd])) {
            ++contentEnd;
        }
        std::size_t end = contentEnd;
        if (end < text.size()) {
            // CR LF is one break of two bytes; a lone CR or LF also ends a line. A last line
            // without a break ends at its content.
            end += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
        }
        const std::string_view line = TrimBlanks(text.substr(position, contentEnd - position));
        // The last bracket closes the name, so "[a]b] x" names the section a]b and the x is
        // ignored. A line with "[" but no "]" is taken as an entry.
        const std::size_t close = line.rfind(']');
        if (!line.empty() && line.front() == '[' && close != std::string_view::npos) {
            const auto entryCount = static_cast<std::uint32_t>(m_entries.size());
            const CSection section{TrimBlanks(line.substr(1, close - 1)),
                                   static_cast<std::uint32_t>(position),
                                   0,
                                   static_cast<std::uint32_t>(end),
                                   entryCount,
                                   entryCount};
            // emplace keeps the first section of a name. A later one with the same name still gets
            // its place in m_sections, but no lookup by name reaches it.
            m_sectionIndex.emplace(section.m_name, static_cast<std::uint32_t>(m_sections.size()));
            m_sections.push_back(section);
        } else if (!line.empty() && !m_sections.empty()) {
            // Lines before the first header belong to no section and are only carried along.
            CSection& section = m_sections.back();
            // Moves past comments too, but not past blank lines, so those before the next header
            // stay outside. With LF breaks, "[a]", "k=1", an empty line and "[b]" give section a
            // an m_insertAt of 8 and an m_end of 9.
            section.m_insertAt = static_cast<std::uint32_t>(end);
            if (line.front() != ';') {
                const CEntryParts parts = SplitEntryLine(line);
                // A line without an equals sign is listed among the entries but cannot be found as
                // a key.
                if (parts.m_hasValue) {
                    m_keyIndex.emplace(
                        CKeyName{static_cast<std::uint32_t>(m_sections.size() - 1), parts.m_name},
                        static_cast<std::uint32_t>(m_entries.size()));
                }
                m_entries.push_back({static_cast<std::uint32_t>(position),
                                     static_cast<std::uint32_t>(contentEnd),
                                     static_cast<std::uint32_t>(end)});
                section.m_entryEnd = static_cast<std::uint32_t>(m_entries.size());
            }
        }
        position = end;
    }
    // A section reaches to the next header, so its end is set only once all headers are known.
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        m_sections[i].m_end = i + 1 < m_sections.size() ? m_sections[i + 1].m_headerBegin
                                                        : static_cast<std::uint32_t>(text.size());
    }
}

// Names asked for are trimmed as names in the file are.
const CProfileText::CSection* CProfileText::FindSection(std::string_view name) const {
    auto found = m_sectionIndex.find(TrimBlanks(name));
    return found == m_sectionIndex.end() ? nullptr : &m_sections[found->second];
}

std::uint32_t CProfileText::IndexOf(const CSection& section) const {
    // The number comes from the address, so section must be the element in m_sections itself and
    // not a copy.
    return static_cast<std::uint32_t>(&section - m_sections.data());
}

std::span<const CProfileLine> CProfileText::Entries(const CSection& section) const {
    return std::span<const CProfileLine>(m_entries).subspan(
        section.m_firstEntry, section.m_entryEnd - section.m_firstEntry);
}

const CProfileLine* CProfileText::FindKey(const CSection& section, std::string_view key) const {
    auto found = m_keyIndex.find(CKeyName{IndexOf(section), TrimBlanks(key)});
    return found == m_keyIndex.end() ? nullptr : &m_entries[found->second];
}

const CProfileLine* CProfileText::FindKey(std::string_view section, std::string_view key) const {
    const CSection* found = FindSection(section);
    return found == nullptr ? nullptr : FindKey(*found, key);
}

std::optional<std::string_view> CProfileText::FindValue(std::string_view section,
                                                        std::string_view key) const {
    const CProfileLine* line = FindKey(section, key);
    if (line == nullptr) {
        return std::nullopt;
    }
    // The value is cut out of its line anew for each call, with any quotes left on. The view
    // points into m_text and must not outlive this object.
    return SplitEntryLine(TrimmedLine(*line)).m_value;
}

std::string_view CProfileText::TrimmedLine(const CProfileLine& line) const {
    return TrimBlanks(
        std::string_view(m_text).substr(line.m_begin, line.m_contentEnd - line.m_begin));
}

} // namespace qaxutils::posix
