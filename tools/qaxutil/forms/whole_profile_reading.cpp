#include "whole_profile_reading.h"

#include "profile/ansi_text_search.h"
#include "profile/entry_names.h"
#include "profile/hex_enciphered_name.h"
#include "profile_file_lines.h"
#include "status/com_error.h"
#include "text_escapes.h"

#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <set>

namespace qaxutils {

namespace {
constexpr char kNotUnderKey[] = "does not decipher under this key to a name the profile writes";

// The lines that make up one entry: a struct entry's size and struct keys, or an int key.
struct CEntryLines {
    std::string m_key;
    bool m_isStruct = false;
    std::string m_sizeLine;
    std::string m_valueLine;
};

bool HasTwoTrailingZerosOnly(const BYTE* bytes, DWORD count) {
    return count >= 2 && bytes[count - 1] == 0 && bytes[count - 2] == 0 &&
           std::memchr(bytes, 0, count - 2) == nullptr;
}

class CWholeProfileReader {
public:
    CWholeProfileReader(CEncryptedProfile& profile, const std::string& file,
                        const std::string* onlySection)
        : m_profile(profile), m_file(file), m_onlySection(onlySection) {}

    CWholeProfile Read() {
        std::set<std::string> seenSections;
        for (const std::string& hexSection : ListFileSectionNames(m_file)) {
            const std::optional<std::string> name = DecodeFileName(m_profile, hexSection);
            if (!name) {
                ReportSectionLines(hexSection);
                continue;
            }
            if (m_onlySection != nullptr && *name != *m_onlySection) {
                continue;
            }
            if (!seenSections.insert(*name).second) {
                Report(*name, hexSection,
                       "a second section of this name, which readers never reach");
                continue;
            }
            ReadSection(hexSection, *name);
        }
        return std::move(m_result);
    }

private:
    void Report(const std::string& section, const std::string& name, const std::string& reason) {
        m_result.m_unreadable.push_back(CUnreadableLine{section, name, reason});
    }

    // A section that no reader reaches: each of its lines, or its header when it has none.
    void ReportSectionLines(const std::string& hexSection) {
        const std::string section = "[" + hexSection + "]";
        const std::string reason = std::string("the section name ") + kNotUnderKey;
        bool holdsLines = false;
        ForEachFileSectionLine(hexSection, m_file, [&](std::string_view line) {
            holdsLines = true;
            Report(section, std::string(NamePartOfLine(line)), reason);
        });
        if (!holdsLines) {
            Report(section, hexSection, reason);
        }
    }

    // Groups the section's lines into entries, in the order of each entry's first line.
    std::vector<CEntryLines> GroupLines(const std::string& hexSection, const std::string& section) {
        std::vector<CEntryLines> entries;
        std::map<std::pair<std::string, bool>, std::size_t> entryAt;
        for (const std::string& line : ListFileSectionLines(hexSection, m_file)) {
            const std::size_t equals = line.find('=');
            const std::string namePart = line.substr(0, equals);
            const std::optional<std::string> name =
                equals == std::string::npos ? std::nullopt : DecodeFileName(m_profile, namePart);
            const char* mark = name ? FindAnsiText(name->c_str(), kSuffixMark) : nullptr;
            if (mark == nullptr) {
                Report(section, namePart,
                       equals == std::string::npos ? "a line without =" : kNotUnderKey);
                continue;
            }
            const std::string suffix(mark);
            const bool isSize = suffix == kSizeSuffix;
            const bool isStruct = isSize || suffix == kStructSuffix;
            if (!isStruct && suffix != kIntSuffix) {
                Report(section, namePart, "a key name with the unknown suffix " + suffix);
                continue;
            }
            const std::string key(name->c_str(), static_cast<std::size_t>(mark - name->c_str()));
            const auto [at, added] = entryAt.emplace(std::make_pair(key, isStruct), entries.size());
            if (added) {
                entries.push_back(CEntryLines{key, isStruct, {}, {}});
            }
            std::string& slot =
                isSize ? entries[at->second].m_sizeLine : entries[at->second].m_valueLine;
            if (!slot.empty()) {
                Report(section, namePart, "a second line for one key, which readers never reach");
                continue;
            }
            slot = namePart;
        }
        return entries;
    }

    void ReadSection(const std::string& hexSection, const std::string& section) {
        const std::size_t firstReport = m_result.m_unreadable.size();
        CProfileSection result{section, {}};
        for (const CEntryLines& lines : GroupLines(hexSection, section)) {
            CProfileEntry entry;
            entry.m_key = lines.m_key;
            const std::string& shownLine =
                lines.m_valueLine.empty() ? lines.m_sizeLine : lines.m_valueLine;
            if (lines.m_isStruct ? ReadStructEntry(section, &entry)
                                 : ReadIntEntry(section, &entry)) {
                result.m_entries.push_back(std::move(entry));
                for (const std::string* line : {&lines.m_sizeLine, &lines.m_valueLine}) {
                    if (!line->empty()) {
                        m_result.m_entryLines.insert(NameEntryLine(hexSection, *line));
                    }
                }
            } else if (lines.m_valueLine.empty() || lines.m_sizeLine.empty()) {
                Report(section, shownLine,
                       std::string("a ") + (lines.m_valueLine.empty() ? "size" : "struct") +
                           " key without its " + (lines.m_valueLine.empty() ? "block" : "size"));
            } else {
                Report(section, shownLine,
                       "the value does not read: damaged, or written under another key");
            }
        }
        if (!result.m_entries.empty()) {
            m_result.m_content.m_sections.push_back(std::move(result));
            return;
        }
        for (std::size_t at = firstReport; at < m_result.m_unreadable.size(); ++at) {
            m_result.m_unreadable[at].m_section = "[" + hexSection + "]";
        }
    }

    bool ReadStructEntry(const std::string& section, CProfileEntry* entry) {
        BYTE* bytes = nullptr;
        DWORD count = 0;
        if (!CheckedProfileRead([&] {
                return m_profile.ReadStruct(section.c_str(), entry->m_key.c_str(), &bytes,
                                            m_file.c_str(), &count);
            })) {
            return false;
        }
        const CByteArrayOwner owner(bytes);
        const bool isText = HasTwoTrailingZerosOnly(bytes, count);
        entry->m_kind = isText ? EEntryKind::Text : EEntryKind::Bytes;
        entry->m_bytes.assign(reinterpret_cast<const char*>(bytes), isText ? count - 2 : count);
        return true;
    }

    bool ReadIntEntry(const std::string& section, CProfileEntry* entry) {
        entry->m_kind = EEntryKind::Integer;
        return CheckedProfileRead([&] {
                   return m_profile.FindInt(section.c_str(), entry->m_key.c_str(),
                                            &entry->m_integer, m_file.c_str());
               }) != 0;
    }

    CEncryptedProfile& m_profile;
    const std::string& m_file;
    const std::string* m_onlySection;
    CWholeProfile m_result;
};
} // namespace

std::optional<std::string> DecodeFileName(CEncryptedProfile& profile, std::string_view digits) {
    try {
        const std::string text(digits);
        const CDecodedName name = DecodeHexName(profile.m_cipherHolder, text.c_str(), text.size());
        if (!name.m_canonical) {
            return std::nullopt; // a spelling that no lookup of the name reaches
        }
        return std::string(name.Text(), name.m_length);
    } catch (const _com_error& problem) {
        // Digits that stand for no name; exhausted memory is no answer about the digits.
        if (problem.Error() == E_OUTOFMEMORY) {
            throw;
        }
        return std::nullopt;
    }
}

std::vector<std::string> FindFileSections(CEncryptedProfile& profile, const std::string& name,
                                          const std::string& file) {
    std::vector<std::string> found;
    for (const std::string& hexSection : ListFileSectionNames(file)) {
        if (DecodeFileName(profile, hexSection) == name) {
            found.push_back(hexSection);
        }
    }
    return found;
}

std::string NameEntryLine(std::string_view hexSection, std::string_view hexName) {
    std::string key;
    key.reserve(hexSection.size() + 1 + hexName.size());
    const auto appendLower = [&key](std::string_view digits) {
        for (const char c : digits) {
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    };
    appendLower(hexSection);
    key += '=';
    appendLower(hexName);
    return key;
}

bool NoLineReadsUnderKey(CEncryptedProfile& profile, const std::string& file) {
    // The lines are visited in the platform's listing, never copied: a profile's whole text is
    // often one section.
    bool holdsLines = false;
    for (const std::string& hexSection : ListFileSectionNames(file)) {
        const bool sectionReads = DecodeFileName(profile, hexSection).has_value();
        bool lineReads = false;
        ForEachFileSectionLine(hexSection, file, [&](std::string_view line) {
            holdsLines = true;
            if (sectionReads && !lineReads) {
                const std::optional<std::string> name =
                    DecodeFileName(profile, NamePartOfLine(line));
                lineReads = name && FindAnsiText(name->c_str(), kSuffixMark) != nullptr;
            }
        });
        if (lineReads) {
            return false;
        }
    }
    return holdsLines;
}

CWholeProfile ReadWholeProfile(CEncryptedProfile& profile, const std::string& file,
                               const std::string* onlySection) {
    return CWholeProfileReader(profile, file, onlySection).Read();
}

std::string DescribeUnreadableLine(const CUnreadableLine& line) {
    return "unreadable line in section " + QuoteText(line.m_section) + ": " +
           QuoteText(line.m_encipheredName) + " (" + line.m_reason + ")";
}

} // namespace qaxutils
