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
#include "text_escapes.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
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

// The entries of a section by key name and kind, as numbers into the section's entries: open
// addressing over the names that the entries themselves hold, so that a section of many entries
// costs four bytes a slot and no node.
class CEntrySlots {
public:
    // The number of the entry of this key and kind, or nullopt after adding `next` for it.
    std::optional<std::uint32_t> FindOrAdd(const std::vector<CProfileEntry>& entries,
                                           std::string_view key, bool isStruct,
                                           std::uint32_t next) {
        if ((m_count + 1) * 2 > m_slots.size()) {
            Grow(entries);
        }
        for (std::size_t slot = Hash(key, isStruct) & Mask();; slot = (slot + 1) & Mask()) {
            const std::uint32_t held = m_slots[slot];
            if (held == 0) {
                m_slots[slot] = next + 1;
                ++m_count;
                return std::nullopt;
            }
            const CProfileEntry& entry = entries[held - 1];
            if (entry.IsStruct() == isStruct && entry.m_key == key) {
                return held - 1;
            }
        }
    }

private:
    static std::size_t Hash(std::string_view key, bool isStruct) {
        return std::hash<std::string_view>()(key) ^ (isStruct ? std::size_t{0x9E3779B9u} : 0u);
    }
    std::size_t Mask() const { return m_slots.size() - 1; }
    void Grow(const std::vector<CProfileEntry>& entries) {
        std::vector<std::uint32_t> old = std::move(m_slots);
        m_slots.assign(std::max<std::size_t>(64, old.size() * 2), 0);
        for (const std::uint32_t held : old) {
            if (held != 0) {
                const CProfileEntry& entry = entries[held - 1];
                std::size_t slot = Hash(entry.m_key, entry.IsStruct()) & Mask();
                while (m_slots[slot] != 0) {
                    slot = (slot + 1) & Mask();
                }
                m_slots[slot] = held;
            }
        }
    }

    std::vector<std::uint32_t> m_slots;
    std::size_t m_count = 0;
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
        std::unordered_set<std::string> seenSections;
        for (std::size_t section = 0; section < view.SectionCount(); ++section) {
            const std::string_view hexSection = view.SectionName(section);
            const std::optional<CDecodedNameView> name =
                DecodeInto(m_holder, hexSection, m_nameBuffers);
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
        CProfileSection result{std::move(name), {}};
        std::vector<CEntryLines> lines;
        CEntrySlots slots;
        view.ForEachLine(number, [&](const CProfileFileView::CLine& line) {
            GroupLine(line, result, lines, slots);
        });
        std::vector<CProfileEntry> read;
        read.reserve(result.m_entries.size());
        for (std::size_t at = 0; at < result.m_entries.size(); ++at) {
            CProfileEntry& entry = result.m_entries[at];
            const CEntryLines& entryLines = lines[at];
            const std::string_view shownLine =
                entryLines.m_hasValue ? entryLines.m_valueName : entryLines.m_sizeName;
            if (ReadValue(hexSection, entryLines, entry)) {
                if (m_choice.m_withEntryLines) {
                    for (const bool size : {true, false}) {
                        if (size ? entryLines.m_hasSize : entryLines.m_hasValue) {
                            NameEntryLine(m_key, hexSection,
                                          size ? entryLines.m_sizeName : entryLines.m_valueName);
                            m_result.m_entryLines.insert(m_key);
                        }
                    }
                }
                read.push_back(std::move(entry));
            } else if (entry.IsStruct() && (!entryLines.m_hasValue || !entryLines.m_hasSize)) {
                Report(result.m_name, shownLine,
                       std::string("a ") + (entryLines.m_hasValue ? "struct" : "size") +
                           " key without its " + (entryLines.m_hasValue ? "size" : "block"));
            } else {
                Report(result.m_name, shownLine,
                       "the value does not read: damaged, or written under another key");
            }
        }
        result.m_entries = std::move(read);
        if (!result.m_entries.empty()) {
            if (m_choice.m_withEntryLines) {
                NameEntryLine(m_key, hexSection, "");
                m_result.m_entrySections.insert(m_key);
            }
            ++m_result.m_sectionsRead;
            if (m_choice.m_onSection) {
                m_choice.m_onSection(result);
            } else {
                m_result.m_content.m_sections.push_back(std::move(result));
            }
            return;
        }
        for (std::size_t at = firstReport; at < m_result.m_unreadable.size(); ++at) {
            m_result.m_unreadable[at].m_section = "[" + std::string(hexSection) + "]";
        }
    }

    // Adds the line to its entry, in the order of each entry's first line.
    void GroupLine(const CProfileFileView::CLine& line, CProfileSection& section,
                   std::vector<CEntryLines>& lines, CEntrySlots& slots) {
        if (!line.m_hasValue) {
            Report(section.m_name, line.m_name, "a line without =");
            return;
        }
        const std::optional<CDecodedNameView> name =
            DecodeInto(m_holder, line.m_name, m_nameBuffers);
        const char* mark = name ? FindAnsiText(name->m_text, kSuffixMark) : nullptr;
        // A name in another form than enciphering gives is one that no read reaches.
        if (mark == nullptr || !name->m_canonical) {
            Report(section.m_name, line.m_name, kNotUnderKey);
            return;
        }
        const std::string_view suffix(mark);
        const bool isSize = suffix == kSizeSuffix;
        const bool isStruct = isSize || suffix == kStructSuffix;
        if (!isStruct && suffix != kIntSuffix) {
            Report(section.m_name, line.m_name,
                   "a key name with the unknown suffix " + std::string(suffix));
            return;
        }
        const std::string_view key(name->m_text, static_cast<std::size_t>(mark - name->m_text));
        const auto next = static_cast<std::uint32_t>(section.m_entries.size());
        std::optional<std::uint32_t> at = slots.FindOrAdd(section.m_entries, key, isStruct, next);
        if (!at) {
            CProfileEntry entry;
            entry.m_key = key;
            entry.m_kind = isStruct ? EEntryKind::Text : EEntryKind::Integer;
            section.m_entries.push_back(std::move(entry));
            lines.emplace_back();
            at = next;
        }
        CEntryLines& entry = lines[*at];
        bool& has = isSize ? entry.m_hasSize : entry.m_hasValue;
        if (has) {
            Report(section.m_name, line.m_name,
                   "a second line for one key, which readers never reach");
            return;
        }
        has = true;
        (isSize ? entry.m_sizeName : entry.m_valueName) = line.m_name;
        (isSize ? entry.m_sizeValue : entry.m_value) = line.m_value;
    }

    bool ReadValue(std::string_view hexSection, const CEntryLines& lines, CProfileEntry& entry) {
        if (!lines.m_hasValue) {
            return false;
        }
        if (!entry.IsStruct()) {
            if (!DecipherStoredText(m_holder, lines.m_value, kCipherBlockSize, m_valueBuffers)) {
                return false;
            }
            entry.m_integer = LoadIntegerBlock(m_valueBuffers.m_plain.data());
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
        if (*count == 0 ||
            !DecipherStoredText(m_holder, lines.m_value, BlockSizeFor(*count), m_valueBuffers)) {
            return false;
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
    std::string m_key; // the buffer of NameEntryLine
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

void NameEntryLine(std::string& key, std::string_view hexSection, std::string_view hexName) {
    key.resize(hexSection.size() + 1 + hexName.size());
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    char* at = std::transform(hexSection.begin(), hexSection.end(), key.data(), lower);
    *at++ = '=';
    std::transform(hexName.begin(), hexName.end(), at, lower);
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
