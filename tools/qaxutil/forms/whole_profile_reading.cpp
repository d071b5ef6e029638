#include "whole_profile_reading.h"

#include "platform/profile_file_view.h"
#include "platform/whole_file_read.h"
#include "profile/names/ansi_text_search.h"
#include "profile/names/entry_names.h"
#include "profile/names/hex_enciphered_name.h"
#include "profile/values/block_transfer.h"
#include "profile/values/entry_reading.h"
#include "profile/values/struct_block.h"
#include "status/com_error.h"
#include "text/keyed_hash.h"
#include "text_escapes.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <unordered_set>

namespace qaxutils {

namespace {
constexpr char kNotUnderKey[] = "does not decipher under this key to a name the profile writes";

bool HasTwoTrailingZerosOnly(const BYTE* bytes, DWORD count) {
    return count >= 2 && bytes[count - 1] == 0 && bytes[count - 2] == 0 &&
           std::memchr(bytes, 0, count - 2) == nullptr;
}

// A name of the file deciphered in place: nullopt when its digits stand for no name. Exhausted
// memory is no answer about the digits, so it raises.
std::optional<CDecodedNameView> DecodeInto(CCipherHolder& holder, std::string_view digits,
                                           CBlockBuffers& buffers) {
    try {
        return DecodeHexNameInto(holder, digits.data(), digits.size(), buffers.m_enciphered,
                                 buffers.m_plain);
    } catch (const _com_error& problem) {
        if (problem.Error() == E_OUTOFMEMORY) {
            throw;
        }
        return std::nullopt;
    }
}

// The file's view read, or a failure: a file (or folder) that is not there is an empty profile.
void ReadView(CProfileFileView& view, const std::string& file) {
    if (view.Read()) {
        return;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_NOT_ENOUGH_MEMORY) {
        throw std::bad_alloc();
    }
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
        Fail(DescribeUnreadFile(file, error));
    }
}

// The lines of one entry as the section holds them: a struct entry's size and struct lines, or
// an integer entry's line. Views of the file's view.
struct CEntryLines {
    std::string_view m_sizeName;
    std::string_view m_sizeValue;
    std::string_view m_valueName;
    std::string_view m_value;
    bool m_hasSize = false;
    bool m_hasValue = false;
};

// The entries of a section by key name and kind, as numbers in the order of their first lines:
// open addressing over the names kept end to end in one text, so that a section of many entries
// costs a few bytes an entry and no node, and an entry already handed on is still known.
class CEntrySlots {
public:
    std::uint32_t Count() const { return static_cast<std::uint32_t>(m_ends.size()); }

    // The number of the entry of this key and kind, or nullopt after adding it as the next.
    std::optional<std::uint32_t> FindOrAdd(std::string_view key, bool isStruct) {
        if ((Count() + 1) * 2 > m_slots.size()) {
            Grow();
        }
        for (std::size_t slot = Hash(key, isStruct) & Mask();; slot = (slot + 1) & Mask()) {
            const std::uint32_t held = m_slots[slot];
            if (held == 0) {
                m_keys.append(key);
                m_ends.push_back(m_keys.size());
                m_isStruct.push_back(isStruct);
                m_slots[slot] = Count();
                return std::nullopt;
            }
            if (m_isStruct[held - 1] == isStruct && Key(held - 1) == key) {
                return held - 1;
            }
        }
    }

private:
    static std::size_t Hash(std::string_view key, bool isStruct) {
        return static_cast<std::size_t>(HashKeyed(key, isStruct ? 1 : 0));
    }
    std::size_t Mask() const { return m_slots.size() - 1; }
    std::string_view Key(std::uint32_t number) const {
        const std::size_t start = number == 0 ? 0 : m_ends[number - 1];
        return std::string_view(m_keys).substr(start, m_ends[number] - start);
    }
    void Grow() {
        m_slots.assign(std::max<std::size_t>(64, m_slots.size() * 2), 0);
        for (std::uint32_t number = 0; number < Count(); ++number) {
            std::size_t slot = Hash(Key(number), m_isStruct[number]) & Mask();
            while (m_slots[slot] != 0) {
                slot = (slot + 1) & Mask();
            }
            m_slots[slot] = number + 1;
        }
    }

    std::vector<std::uint32_t> m_slots;
    std::string m_keys;
    std::vector<std::size_t> m_ends;
    std::vector<bool> m_isStruct;
};

// An entry whose lines are not all seen yet, or not yet handed on.
struct CPendingEntry {
    CProfileEntry m_entry;
    CEntryLines m_lines;

    bool IsComplete() const {
        return m_lines.m_hasValue && (!m_entry.IsStruct() || m_lines.m_hasSize);
    }
};

// One section as its lines are walked: its entries handed on in the order of their first lines as
// soon as each one's lines are all seen (at once, in a file that the profile operations wrote),
// so that no more than those waiting stand in memory.
struct CSectionWalk {
    std::string_view m_hexSection;
    CProfileSection m_result;
    CEntrySlots m_slots;
    std::deque<CPendingEntry> m_pending;
    std::size_t m_entriesRead = 0;
};

// One pass over one state of the file: each line's name deciphered once, each value taken from
// its own line where a read through the entry's names would find that very line (the first of
// its name, written in exactly the form that enciphering the name gives), else not readable.
// Only a size count in another form than plain digits is read again through the platform, under
// the same view, so that it reads as a single read would.
class CWholeProfileReader {
public:
    CWholeProfileReader(CEncryptedProfile& profile, const std::string& file,
                        const CWholeProfileChoice& choice)
        : m_holder(profile.m_cipherHolder), m_file(file), m_choice(choice) {}

    CWholeProfile Read() {
        CProfileFileView view(m_file.c_str());
        ReadView(view, m_file);
        if (m_choice.m_withEntryLines) {
            m_result.m_entryLines = CEntryLineMarks(view.Text());
        }
        std::unordered_set<std::string, CKeyedHash, std::equal_to<>> seenSections;
        for (std::size_t section = 0; section < view.SectionCount(); ++section) {
            const std::string_view hexSection = view.SectionName(section);
            const std::optional<CDecodedNameView> name = DecodeName(hexSection);
            // A spelling that no lookup of the name reaches is no section's.
            if (!name || !name->m_canonical) {
                ReportSectionLines(view, section, hexSection);
                continue;
            }
            std::string decoded(name->m_text, name->m_length);
            if (m_choice.m_onlySection != nullptr && decoded != *m_choice.m_onlySection) {
                continue;
            }
            if (seenSections.contains(decoded)) {
                Report(decoded, hexSection,
                       "a second section of this name, which readers never reach");
                continue;
            }
            seenSections.insert(decoded);
            ReadSection(view, section, hexSection, std::move(decoded));
        }
        return std::move(m_result);
    }

private:
    void Report(const std::string& section, std::string_view name, const std::string& reason) {
        m_result.m_unreadable.push_back(CUnreadableLine{section, std::string(name), reason});
    }

    // A section that no reader reaches: each of its lines, or its header when it has none.
    void ReportSectionLines(const CProfileFileView& view, std::size_t number,
                            std::string_view hexSection) {
        const std::string section = "[" + std::string(hexSection) + "]";
        const std::string reason = std::string("the section name ") + kNotUnderKey;
        bool holdsLines = false;
        view.ForEachLine(number, [&](const CProfileFileView::CLine& line) {
            holdsLines = true;
            Report(section, line.m_name, reason);
        });
        if (!holdsLines) {
            Report(section, hexSection, reason);
        }
    }

    void ReadSection(const CProfileFileView& view, std::size_t number, std::string_view hexSection,
                     std::string name) {
        const std::size_t firstReport = m_result.m_unreadable.size();
        CSectionWalk walk{hexSection, CProfileSection{std::move(name), {}}, {}, {}, 0};
        view.ForEachLine(number, [&](const CProfileFileView::CLine& line) {
            GroupLine(line, walk);
            HandOnCompleted(walk, false);
        });
        HandOnCompleted(walk, true);
        if (walk.m_entriesRead != 0) {
            if (m_choice.m_withEntryLines) {
                m_result.m_entryLines.MarkHeader(hexSection);
            }
            ++m_result.m_sectionsRead;
            if (m_choice.m_onSection) {
                m_choice.m_onSection(walk.m_result);
            } else if (!m_choice.m_onEntry) {
                m_result.m_content.m_sections.push_back(std::move(walk.m_result));
            }
            return;
        }
        for (std::size_t at = firstReport; at < m_result.m_unreadable.size(); ++at) {
            m_result.m_unreadable[at].m_section = "[" + std::string(hexSection) + "]";
        }
    }

    // Hands on the waiting entries from the first while each one's lines are all seen; at the
    // section's end, all of them.
    void HandOnCompleted(CSectionWalk& walk, bool sectionEnded) {
        while (!walk.m_pending.empty() && (sectionEnded || walk.m_pending.front().IsComplete())) {
            HandOn(walk, walk.m_pending.front());
            walk.m_pending.pop_front();
        }
    }

    void HandOn(CSectionWalk& walk, CPendingEntry& pending) {
        CProfileEntry& entry = pending.m_entry;
        const CEntryLines& entryLines = pending.m_lines;
        const std::string_view shownLine =
            entryLines.m_hasValue ? entryLines.m_valueName : entryLines.m_sizeName;
        const std::string& section = walk.m_result.m_name;
        if (ReadValue(walk.m_hexSection, entryLines, entry)) {
            if (m_choice.m_withEntryLines) {
                for (const bool size : {true, false}) {
                    if (size ? entryLines.m_hasSize : entryLines.m_hasValue) {
                        m_result.m_entryLines.MarkLine(walk.m_hexSection,
                                                       size ? entryLines.m_sizeName
                                                            : entryLines.m_valueName);
                    }
                }
            }
            ++walk.m_entriesRead;
            if (m_choice.m_onEntry) {
                m_choice.m_onEntry(entry);
            } else {
                walk.m_result.m_entries.push_back(std::move(entry));
            }
        } else if (entry.IsStruct() && (!entryLines.m_hasValue || !entryLines.m_hasSize)) {
            Report(section, shownLine,
                   std::string("a ") + (entryLines.m_hasValue ? "struct" : "size") +
                       " key without its " + (entryLines.m_hasValue ? "size" : "block"));
        } else {
            Report(section, shownLine,
                   "the value does not read: damaged, or written under another key");
        }
    }

    // Adds the line to its entry, in the order of each entry's first line.
    void GroupLine(const CProfileFileView::CLine& line, CSectionWalk& walk) {
        const std::string& section = walk.m_result.m_name;
        if (!line.m_hasValue) {
            Report(section, line.m_name, "a line without =");
            return;
        }
        const std::optional<CDecodedNameView> name = DecodeName(line.m_name);
        const char* mark = name ? FindAnsiText(name->m_text, kSuffixMark) : nullptr;
        // A name in another form than enciphering gives is one that no read reaches.
        if (mark == nullptr || !name->m_canonical) {
            Report(section, line.m_name, kNotUnderKey);
            return;
        }
        const std::string_view suffix(mark);
        const bool isSize = suffix == kSizeSuffix;
        const bool isStruct = isSize || suffix == kStructSuffix;
        if (!isStruct && suffix != kIntSuffix) {
            Report(section, line.m_name,
                   "a key name with the unknown suffix " + std::string(suffix));
            return;
        }
        const std::string_view key(name->m_text, static_cast<std::size_t>(mark - name->m_text));
        const std::optional<std::uint32_t> at = walk.m_slots.FindOrAdd(key, isStruct);
        if (!at) {
            CPendingEntry added;
            added.m_entry.m_key = key;
            added.m_entry.m_kind = isStruct ? EEntryKind::Text : EEntryKind::Integer;
            walk.m_pending.push_back(std::move(added));
        }
        // Entries before the first waiting one are handed on, all their lines seen.
        const std::uint32_t firstPending =
            walk.m_slots.Count() - static_cast<std::uint32_t>(walk.m_pending.size());
        CEntryLines* entry =
            at && *at < firstPending
                ? nullptr
                : &walk.m_pending[at ? *at - firstPending : walk.m_pending.size() - 1].m_lines;
        bool* has = entry == nullptr ? nullptr : isSize ? &entry->m_hasSize : &entry->m_hasValue;
        if (has == nullptr || *has) {
            Report(section, line.m_name, "a second line for one key, which readers never reach");
            return;
        }
        *has = true;
        (isSize ? entry->m_sizeName : entry->m_valueName) = line.m_name;
        (isSize ? entry->m_sizeValue : entry->m_value) = line.m_value;
    }

    std::optional<CDecodedNameView> DecodeName(std::string_view digits) {
        if (m_choice.m_knownNames != nullptr) {
            if (std::optional<CDecodedNameView> known = m_choice.m_knownNames->Find(digits)) {
                return known;
            }
        }
        return DecodeInto(m_holder, digits, m_nameBuffers);
    }

    // The block that the text stands for, deciphered into m_valueBuffers unless only whether
    // it reads is asked.
    bool TakeBlock(std::string_view text, DWORD blockSize) {
        return m_choice.m_withoutValues
                   ? HoldsStoredBlock(text, blockSize)
                   : DecipherStoredText(m_holder, text, blockSize, m_valueBuffers);
    }

    bool ReadValue(std::string_view hexSection, const CEntryLines& lines, CProfileEntry& entry) {
        if (!lines.m_hasValue) {
            return false;
        }
        if (!entry.IsStruct()) {
            if (!TakeBlock(lines.m_value, kCipherBlockSize)) {
                return false;
            }
            if (!m_choice.m_withoutValues) {
                entry.m_integer = LoadIntegerBlock(m_valueBuffers.m_plain.data());
            }
            return true;
        }
        if (!lines.m_hasSize) {
            return false;
        }
        std::optional<DWORD> count = ParsePlainByteCount(lines.m_sizeValue);
        if (!count) {
            // Another spelling of a count: as the platform reads it, from the same state.
            const std::string section(hexSection);
            const std::string sizeKey(lines.m_sizeName);
            count = CheckedProfileRead([&] {
                return ReadStoredByteCount(section.c_str(), sizeKey.c_str(), m_file.c_str());
            });
        }
        if (*count == 0 || !TakeBlock(lines.m_value, BlockSizeFor(*count))) {
            return false;
        }
        if (m_choice.m_withoutValues) {
            return true;
        }
        const BYTE* bytes = m_valueBuffers.m_plain.data();
        const bool isText = HasTwoTrailingZerosOnly(bytes, *count);
        entry.m_kind = isText ? EEntryKind::Text : EEntryKind::Bytes;
        entry.m_bytes.assign(reinterpret_cast<const char*>(bytes), isText ? *count - 2 : *count);
        return true;
    }

    CCipherHolder& m_holder;
    const std::string& m_file;
    const CWholeProfileChoice& m_choice;
    CBlockBuffers m_nameBuffers;
    CBlockBuffers m_valueBuffers;
    CWholeProfile m_result;
};
} // namespace

std::optional<std::string> DecodeFileName(CEncryptedProfile& profile, std::string_view digits) {
    CBlockBuffers buffers;
    const std::optional<CDecodedNameView> name =
        DecodeInto(profile.m_cipherHolder, digits, buffers);
    // A spelling that no lookup of the name reaches stands for no name.
    return name && name->m_canonical
               ? std::optional<std::string>(std::string(name->m_text, name->m_length))
               : std::nullopt;
}

std::vector<std::string> FindFileSections(CEncryptedProfile& profile, const std::string& name,
                                          const std::string& file) {
    CProfileFileView view(file.c_str());
    ReadView(view, file);
    std::vector<std::string> found;
    for (std::size_t section = 0; section < view.SectionCount(); ++section) {
        const std::string_view hexSection = view.SectionName(section);
        if (DecodeFileName(profile, hexSection) == name) {
            found.emplace_back(hexSection);
        }
    }
    return found;
}

bool NoLineReadsUnderKey(CEncryptedProfile& profile, const std::string& file) {
    CProfileFileView view(file.c_str());
    ReadView(view, file);
    CBlockBuffers buffers;
    bool holdsLines = false;
    for (std::size_t section = 0; section < view.SectionCount(); ++section) {
        const bool sectionReads =
            DecodeInto(profile.m_cipherHolder, view.SectionName(section), buffers).has_value();
        bool lineReads = false;
        view.ForEachLine(section, [&](const CProfileFileView::CLine& line) {
            holdsLines = true;
            if (sectionReads && !lineReads) {
                const std::optional<CDecodedNameView> name =
                    DecodeInto(profile.m_cipherHolder, line.m_name, buffers);
                lineReads = name && FindAnsiText(name->m_text, kSuffixMark) != nullptr;
            }
        });
        if (lineReads) {
            return false;
        }
    }
    return holdsLines;
}

CWholeProfile ReadWholeProfile(CEncryptedProfile& profile, const std::string& file,
                               const CWholeProfileChoice& choice) {
    return CWholeProfileReader(profile, file, choice).Read();
}

std::string DescribeUnreadFile(const std::string& file, DWORD error) {
    // What keeps it from being read, in words: a folder, a file this user may not read, ...
    const CWholeFileRead read = ReadWholeRegularFile(file, UINT32_MAX);
    return "cannot read " + file + " (" +
           (read.m_bytes ? "system error " + std::to_string(error) : read.m_failure) + ")";
}

std::string DescribeUnreadableLine(const CUnreadableLine& line) {
    return "unreadable line in section " + QuoteText(line.m_section) + ": " +
           QuoteText(line.m_encipheredName) + " (" + line.m_reason + ")";
}

} // namespace qaxutils
