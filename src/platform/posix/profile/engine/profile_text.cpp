// POSIX: parsing and lookup of private-profile text (sections, keys, case-folded index).
#include "platform/posix/profile/engine/profile_text.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace qaxutils::profile_engine {

namespace {

// Splits a profile's text in one pass into tables of sections and entries, which hold offsets into
// the owned string rather than copies. Searches by name go through two case-folded indexes, built
// under a mutex at the first search, so threads may search one shared text together. The indexes
// hold only section and entry numbers, and names are cut from the text again for each comparison,
// so text, tables and indexes have to stay in step.
std::atomic<std::uint64_t> g_parseCount{0};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The next place of c at or after from, or the end: memchr's pace, several bytes a step.
std::size_t NextOf(std::string_view text, char c, std::size_t from) {
    // from may equal the size, which searches nothing; anything larger would wrap the length.
    const void* found = std::memchr(text.data() + from, c, text.size() - from);
    return found == nullptr
               ? text.size()
               : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

// By memchr's hops: twice as fast as a loop over every byte, whatever the compiler makes of it.
std::size_t CountOf(std::string_view text, char c) {
    std::size_t count = 0;
    for (std::size_t at = NextOf(text, c, 0); at < text.size(); at = NextOf(text, c, at + 1)) {
        ++count;
    }
    return count;
}

} // namespace

// The result is a view into the given text even when it is empty; Parse relies on that to turn a
// name's address into an offset.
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

// The first '=' divides the line, so "a = b=c" gives the name "a" and the value "b=c". Without one
// the whole line is the name and has no value, unlike "a=", whose value is present but empty.
CEntryParts SplitEntryLine(std::string_view trimmedLine) {
    std::size_t equals = trimmedLine.find('=');
    if (equals == std::string_view::npos) {
        return {trimmedLine, {}, false};
    }
    return {TrimBlanks(trimmedLine.substr(0, equals)), TrimBlanks(trimmedLine.substr(equals + 1)),
            true};
}

CProfileText::CProfileText(std::string text, ProfileFileForm form)
    : m_text(std::move(text)), m_form(form) {
    Parse();
}

CProfileText::CLazyIndexes::CLazyIndexes(const CLazyIndexes& other) {
    // Once built, the other's indexes no longer change while it is shared.
    if (other.m_built.load(std::memory_order_acquire)) {
        m_sectionIndex = other.m_sectionIndex;
        m_keyIndex = other.m_keyIndex;
        m_hasDuplicateKeys = other.m_hasDuplicateKeys;
        // Relaxed is enough: no other thread can reach an object still being constructed. When the
        // other has no indexes yet, this copy stays unbuilt and builds its own at its first
        // search.
        m_built.store(true, std::memory_order_relaxed);
    }
}

// Takes no lock itself: the caller must either hold the mutex, as on the way through Indexes, or
// be the only user of the text.
void CProfileText::CLazyIndexes::Drop() {
    m_built.store(false, std::memory_order_relaxed);
    m_sectionIndex = CNameIndex();
    m_keyIndex = CNameIndex();
    m_hasDuplicateKeys = false;
}

std::size_t CProfileText::MemoryBytes() const {
    // Unbuilt indexes are counted at the size BuildIndexes will reserve, so the figure covers them
    // before the first search. For 100 entries that is 256 slots, the first power of two to reach
    // 202.
    const std::size_t indexBytes =
        m_indexes.m_built.load(std::memory_order_acquire)
            ? m_indexes.m_sectionIndex.MemoryBytes() + m_indexes.m_keyIndex.MemoryBytes()
            : CNameIndex::MemoryBytesFor(m_sections.size()) +
                  CNameIndex::MemoryBytesFor(m_entries.size());
    return m_text.capacity() + m_sections.capacity() * sizeof(CSection) +
           m_entries.capacity() * sizeof(CProfileLine) + indexBytes;
}

std::uint64_t CProfileText::ParseCount() {
    return g_parseCount.load(std::memory_order_relaxed);
}

void CProfileText::Parse() {
    g_parseCount.fetch_add(1, std::memory_order_relaxed);
    const std::string_view text = std::string_view(m_text).substr(0, LinesEnd());
    // Sized once for every line: growing the tables would leave their earlier copies behind in
    // the heap, next to a text of many megabytes.
    m_entries.reserve(CountOf(text, '\n') + 1);
    // The next '\r' and '\n' are each looked for again only once passed, so that a file of one
    // kind of line break alone is still scanned once.
    std::size_t nextReturn = NextOf(text, '\r', 0);
    std::size_t nextNewline = NextOf(text, '\n', 0);
    std::size_t position = 0;
    while (position < text.size()) {
        if (nextReturn < position) {
            nextReturn = NextOf(text, '\r', position);
        }
        if (nextNewline < position) {
            nextNewline = NextOf(text, '\n', position);
        }
        // With no break left both positions equal the text's size, so the last line ends there.
        const std::size_t contentEnd = std::min(nextReturn, nextNewline);
        std::size_t end = contentEnd;
        if (end < text.size()) {
            // "\r\n" counts as one break: in "a\r\nb" the content ends at 1 and the next line
            // starts at 3. A lone '\r' or '\n' also ends a line.
            end += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2u : 1u;
        }
        const std::string_view line = TrimBlanks(text.substr(position, contentEnd - position));
        // The last ']' closes the header, so "[a]b] x" names the section "a]b" and the rest is
        // ignored. A line with '[' but no ']' is treated as an ordinary line.
        const std::size_t close =
            !line.empty() && line.front() == '[' ? line.rfind(']') : std::string_view::npos;
        if (close != std::string_view::npos) {
            // A new section starts with an empty entry range, which grows as its lines follow.
            const auto entryCount = static_cast<std::uint32_t>(m_entries.size());
            const std::string_view name = TrimBlanks(line.substr(1, close - 1));
            m_sections.push_back({static_cast<std::uint32_t>(name.data() - text.data()),
                                  static_cast<std::uint32_t>(name.size()),
                                  static_cast<std::uint32_t>(position),
                                  static_cast<std::uint32_t>(end), entryCount, entryCount});
        } else if (!line.empty() && !m_sections.empty()) {
            // Lines before the first header belong to no section and are only carried along.
            CSection& section = m_sections.back();
            // Comment lines move this place on too, but blank lines do not, so it stays ahead of
            // the blank lines that end a section.
            section.m_insertAt = static_cast<std::uint32_t>(end);
            if (line.front() != ';') {
                // In "[A]\nx=1\n" the entry gets begin 4, content end 7, end 8 and section 0.
                m_entries.push_back({static_cast<std::uint32_t>(position),
                                     static_cast<std::uint32_t>(contentEnd),
                                     static_cast<std::uint32_t>(end),
                                     static_cast<std::uint32_t>(m_sections.size() - 1)});
                // Entries are added only to the last section, so each section's entries lie side
                // by side and two numbers describe them.
                section.m_entryEnd = static_cast<std::uint32_t>(m_entries.size());
            }
        }
        position = end;
    }
    m_indexes.Drop();
}

std::uint32_t CProfileText::LinesEnd() const {
    return static_cast<std::uint32_t>(FindLinesEnd(m_text));
}

CProfileText::CLazyIndexes& CProfileText::Indexes() const {
    // Acquire pairs with the release store that ends BuildIndexes: whoever sees true also sees the
    // finished indexes, without taking the mutex.
    if (!m_indexes.m_built.load(std::memory_order_acquire)) {
        const std::lock_guard<std::mutex> guard(m_indexes.m_building);
        // Another thread may have built them while this one waited for the mutex.
        if (!m_indexes.m_built.load(std::memory_order_relaxed)) {
            BuildIndexes();
        }
    }
    return m_indexes;
}

void CProfileText::BuildIndexes() const {
    CLazyIndexes& indexes = m_indexes;
    indexes.Drop();
    indexes.m_sectionIndex.Reserve(m_sections.size());
    indexes.m_keyIndex.Reserve(m_entries.size());
    // Going in file order makes the first of several sections with one name the one found. Later
    // ones stay in the table but cannot be found by name.
    for (std::uint32_t i = 0; i < m_sections.size(); ++i) {
        indexes.m_sectionIndex.Insert({0, NameOf(m_sections[i])}, i,
                                      [this](std::uint32_t n) { return SectionNameOf(n); });
    }
    for (std::uint32_t i = 0; i < m_entries.size(); ++i) {
        const CEntryParts parts = SplitEntryLine(TrimmedLine(m_entries[i]));
        // A line without '=' is not indexed, so FindKey misses it though Entries still lists it.
        // The section number is the scope, so equal keys in different sections do not count as
        // duplicates.
        if (parts.m_hasValue &&
            !indexes.m_keyIndex.Insert({m_entries[i].m_section, parts.m_name}, i,
                                       [this](std::uint32_t n) { return KeyNameOf(n); })) {
            indexes.m_hasDuplicateKeys = true;
        }
    }
    // Must stay the last step, since readers use the indexes without the mutex once this is true.
    indexes.m_built.store(true, std::memory_order_release);
}

// Names asked for are trimmed as names in the file are.
const CProfileText::CSection* CProfileText::FindSection(std::string_view name) const {
    const auto found = Indexes().m_sectionIndex.Find(
        {0, TrimBlanks(name)}, [this](std::uint32_t i) { return SectionNameOf(i); });
    return found ? &m_sections[*found] : nullptr;
}

// The section must be the element inside m_sections, not a copy, as its number comes from its
// address.
std::uint32_t CProfileText::IndexOf(const CSection& section) const {
    return static_cast<std::uint32_t>(&section - m_sections.data());
}

CNameIndex::CScopedName CProfileText::SectionNameOf(std::uint32_t section) const {
    return {0, NameOf(m_sections[section])};
}

// Has to give the same scope and name that BuildIndexes inserted, or searches would miss the key.
CNameIndex::CScopedName CProfileText::KeyNameOf(std::uint32_t entry) const {
    return {m_entries[entry].m_section, SplitEntryLine(TrimmedLine(m_entries[entry])).m_name};
}

std::span<const CProfileLine> CProfileText::Entries(const CSection& section) const {
    return std::span<const CProfileLine>(m_entries).subspan(
        section.m_firstEntry, section.m_entryEnd - section.m_firstEntry);
}

const CProfileLine* CProfileText::FindKey(const CSection& section, std::string_view key) const {
    const auto found = Indexes().m_keyIndex.Find({IndexOf(section), TrimBlanks(key)},
                                                 [this](std::uint32_t i) { return KeyNameOf(i); });
    return found ? &m_entries[*found] : nullptr;
}

const CProfileLine* CProfileText::FindKey(std::string_view section, std::string_view key) const {
    const CSection* found = FindSection(section);
    return found == nullptr ? nullptr : FindKey(*found, key);
}

// A key with nothing after '=' gives an empty view, a missing key or section nullopt. The view
// points into the text and does not outlive it or a change to it.
std::optional<std::string_view> CProfileText::FindValue(std::string_view section,
                                                        std::string_view key) const {
    const CProfileLine* line = FindKey(section, key);
    if (line == nullptr) {
        return std::nullopt;
    }
    return SplitEntryLine(TrimmedLine(*line)).m_value;
}

std::string_view CProfileText::TrimmedLine(const CProfileLine& line) const {
    return TrimBlanks(
        std::string_view(m_text).substr(line.m_begin, line.m_contentEnd - line.m_begin));
}

} // namespace qaxutils::profile_engine
