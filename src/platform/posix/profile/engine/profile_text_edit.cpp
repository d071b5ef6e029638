// POSIX: edits of private-profile text that keep every untouched byte of the file as it was, with
// the tables and the index moved along instead of parsed again.
#include "platform/posix/profile/engine/profile_text.h"

namespace qaxutils::profile_engine {

namespace {

// A line added after one that has no line break (the file's last) must start on a line of its own.
std::string_view BreakBefore(std::string_view text, std::size_t at) {
    return at > 0 && !IsLineBreak(text[at - 1]) ? kWrittenLineBreak : std::string_view();
}

std::string EntryLine(std::string_view key, std::string_view value) {
    std::string line;
    line.reserve(key.size() + value.size() + 3);
    AppendEntryLine(line, key, value);
    return line;
}

std::uint32_t Offset(std::size_t value) {
    return static_cast<std::uint32_t>(value);
}

// Offsets at or past `from` move by delta (wrapping, for a negative delta).
void ShiftOffset(std::uint32_t& offset, std::uint32_t from, std::uint32_t delta) {
    if (offset >= from) {
        offset += delta;
    }
}

} // namespace

std::uint32_t CProfileText::SectionEnd(std::uint32_t section) const {
    return section + 1 < m_sections.size() ? m_sections[section + 1].m_headerBegin : LinesEnd();
}

void CProfileText::ShiftEntriesFrom(std::size_t first, std::uint32_t bytes) {
    for (std::size_t i = first; i < m_entries.size(); ++i) {
        CProfileLine& line = m_entries[i];
        line.m_begin += bytes;
        line.m_contentEnd += bytes;
        line.m_end += bytes;
    }
}

void CProfileText::ShiftSectionsFrom(std::size_t first, std::uint32_t bytes,
                                     std::uint32_t entries) {
    for (std::size_t i = first; i < m_sections.size(); ++i) {
        CSection& later = m_sections[i];
        later.m_nameBegin += bytes;
        later.m_headerBegin += bytes;
        later.m_insertAt += bytes;
        later.m_firstEntry += entries;
        later.m_entryEnd += entries;
    }
}

bool CProfileText::SetValue(std::string_view section, std::string_view key,
                            std::string_view value) {
    const CSection* found = FindSection(section);
    if (found == nullptr) {
        AppendSection(TrimBlanks(section), TrimBlanks(key), value);
        return true;
    }
    const CProfileLine* line = FindKey(*found, key);
    if (line == nullptr) {
        InsertEntry(IndexOf(*found), TrimBlanks(key), value);
        return true;
    }
    const CEntryParts parts = SplitEntryLine(TrimmedLine(*line));
    if (parts.m_value == value) {
        return false;
    }
    // The key keeps its spelling in the file; only its value changes.
    ReplaceEntry(Offset(static_cast<std::size_t>(line - m_entries.data())),
                 EntryLine(parts.m_name, value));
    return true;
}

void CProfileText::AppendSection(std::string_view name, std::string_view key,
                                 std::string_view value) {
    const std::uint32_t at = LinesEnd();
    const std::string_view lineBreak = BreakBefore(m_text, at);
    std::string added(lineBreak);
    AppendSectionHeader(added, name);
    const std::uint32_t entryBegin = Offset(at + added.size());
    AppendEntryLine(added, key, value);
    const std::uint32_t headerBegin = at + Offset(lineBreak.size());
    // The file's last line gets the line break added before the new header.
    if (!m_sections.empty()) {
        CSection& last = m_sections.back();
        if (last.m_insertAt == at) {
            last.m_insertAt = headerBegin;
        }
    }
    if (!m_entries.empty() && m_entries.back().m_end == at) {
        m_entries.back().m_end = headerBegin;
    }
    m_text.insert(at, added);
    const std::uint32_t end = at + Offset(added.size());
    const auto section = Offset(m_sections.size());
    const auto entry = Offset(m_entries.size());
    m_sections.push_back(
        {headerBegin + 1, Offset(name.size()), headerBegin, end, entry, entry + 1});
    m_entries.push_back({entryBegin, end - Offset(kWrittenLineBreak.size()), end, section});
    Indexes().m_sectionIndex.Insert({0, NameOf(m_sections.back())}, section,
                                    [this](std::uint32_t n) { return SectionNameOf(n); });
    Indexes().m_keyIndex.Insert({section, KeyNameOf(entry).m_name}, entry,
                                [this](std::uint32_t n) { return KeyNameOf(n); });
}

void CProfileText::InsertEntry(std::uint32_t sectionNumber, std::string_view key,
                               std::string_view value) {
    const std::uint32_t at = m_sections[sectionNumber].m_insertAt;
    const std::string_view lineBreak = BreakBefore(m_text, at);
    const std::uint32_t length =
        Offset(lineBreak.size() + key.size() + 1 + value.size() + kWrittenLineBreak.size());
    const std::uint32_t entry = m_sections[sectionNumber].m_entryEnd;
    if (!lineBreak.empty() && entry > 0 && m_entries[entry - 1].m_end == at) {
        m_entries[entry - 1].m_end += Offset(lineBreak.size());
    }
    // At the end of the text (a profile written entry by entry) the line is appended in place.
    if (at == m_text.size()) {
        AppendEntryLine(m_text.append(lineBreak), key, value);
    } else {
        m_text.insert(at, std::string(lineBreak) + EntryLine(key, value));
    }
    ShiftEntriesFrom(entry, length);
    CSection& section = m_sections[sectionNumber];
    section.m_insertAt += length;
    ++section.m_entryEnd;
    ShiftSectionsFrom(sectionNumber + 1, length, 1);
    m_entries.insert(m_entries.begin() + entry,
                     {at + Offset(lineBreak.size()), at + length - Offset(kWrittenLineBreak.size()),
                      at + length, sectionNumber});
    // Adding at the end of the file (writing a new profile entry by entry) moves no value.
    if (entry + 1 < m_entries.size()) {
        Indexes().m_keyIndex.ShiftValues(entry, 1);
    }
    Indexes().m_keyIndex.Insert({sectionNumber, KeyNameOf(entry).m_name}, entry,
                                [this](std::uint32_t n) { return KeyNameOf(n); });
}

void CProfileText::ReplaceEntry(std::uint32_t entry, const std::string& line) {
    CProfileLine& replaced = m_entries[entry];
    const std::uint32_t end = replaced.m_end;
    const std::uint32_t delta = Offset(line.size()) - (end - replaced.m_begin);
    m_text.replace(replaced.m_begin, end - replaced.m_begin, line);
    replaced.m_end = replaced.m_begin + Offset(line.size());
    replaced.m_contentEnd = replaced.m_end - Offset(kWrittenLineBreak.size());
    ShiftEntriesFrom(entry + 1, delta);
    // The line's own section moves only where it lies past the line; later ones move whole.
    ShiftOffset(m_sections[replaced.m_section].m_insertAt, end, delta);
    ShiftSectionsFrom(replaced.m_section + 1, delta, 0);
}

// Where the section's last non-blank line before `at` (the start of a line after its header's)
// ends: its header's line at the earliest. Walks back over blank lines only.
std::uint32_t CProfileText::LastContentEndBefore(const CSection& section, std::uint32_t at) const {
    const std::string_view text(m_text);
    std::size_t headerEnd = section.m_nameBegin + section.m_nameLength;
    while (headerEnd < text.size() && !IsLineBreak(text[headerEnd])) {
        ++headerEnd;
    }
    // The removed line came after the header's, so the header's line has its line break.
    for (std::size_t lineEnd = at;;) {
        std::size_t contentEnd = lineEnd;
        if (text[contentEnd - 1] == '\n') {
            --contentEnd;
            if (contentEnd > 0 && text[contentEnd - 1] == '\r') {
                --contentEnd;
            }
        } else if (text[contentEnd - 1] == '\r') {
            --contentEnd;
        }
        std::size_t lineBegin = contentEnd;
        while (lineBegin > 0 && !IsLineBreak(text[lineBegin - 1])) {
            --lineBegin;
        }
        if (lineBegin < headerEnd ||
            !TrimBlanks(text.substr(lineBegin, contentEnd - lineBegin)).empty()) {
            return Offset(lineEnd);
        }
        lineEnd = lineBegin;
    }
}

bool CProfileText::RemoveKey(std::string_view section, std::string_view key) {
    const CProfileLine* line = FindKey(section, key);
    if (line == nullptr) {
        return false;
    }
    const auto entry = Offset(static_cast<std::size_t>(line - m_entries.data()));
    const CProfileLine removed = *line;
    const std::uint32_t length = removed.m_end - removed.m_begin;
    const std::string keyName(KeyNameOf(entry).m_name);
    Indexes().m_keyIndex.Remove({removed.m_section, keyName}, entry);
    m_text.erase(removed.m_begin, length);
    m_entries.erase(m_entries.begin() + entry);
    ShiftEntriesFrom(entry, 0u - length);
    CSection& owner = m_sections[removed.m_section];
    --owner.m_entryEnd;
    if (owner.m_insertAt == removed.m_end) {
        owner.m_insertAt = LastContentEndBefore(owner, removed.m_begin);
    } else if (owner.m_insertAt > removed.m_end) {
        owner.m_insertAt -= length;
    }
    ShiftSectionsFrom(removed.m_section + 1, 0u - length, 0u - 1);
    Indexes().m_keyIndex.ShiftValues(entry + 1, -1);
    if (Indexes().m_hasDuplicateKeys) {
        // The next line of the same key in the section, if any, is now the one that counts.
        for (std::uint32_t i = entry; i < owner.m_entryEnd; ++i) {
            const CEntryParts parts = SplitEntryLine(TrimmedLine(m_entries[i]));
            if (parts.m_hasValue && FoldedNamesEqual(parts.m_name, keyName)) {
                Indexes().m_keyIndex.Insert({removed.m_section, parts.m_name}, i,
                                            [this](std::uint32_t n) { return KeyNameOf(n); });
                break;
            }
        }
    }
    return true;
}

bool CProfileText::RemoveSection(std::string_view section) {
    const CSection* found = FindSection(section);
    if (found == nullptr) {
        return false;
    }
    const std::uint32_t number = IndexOf(*found);
    const CSection removed = *found;
    const std::uint32_t length = SectionEnd(number) - removed.m_headerBegin;
    const std::uint32_t entries = removed.m_entryEnd - removed.m_firstEntry;
    m_text.erase(removed.m_headerBegin, length);
    m_entries.erase(m_entries.begin() + removed.m_firstEntry,
                    m_entries.begin() + removed.m_entryEnd);
    ShiftEntriesFrom(removed.m_firstEntry, 0u - length);
    for (std::size_t i = removed.m_firstEntry; i < m_entries.size(); ++i) {
        --m_entries[i].m_section;
    }
    m_sections.erase(m_sections.begin() + number);
    ShiftSectionsFrom(number, 0u - length, 0u - entries);
    // Section numbers after it changed, and a later section of the same name now counts: the
    // index is built again from the tables, without parsing the text.
    BuildIndexes();
    return true;
}

} // namespace qaxutils::profile_engine
