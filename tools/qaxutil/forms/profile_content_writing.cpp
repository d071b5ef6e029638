#include "profile_content_writing.h"

#include "profile/names/entry_names.h"
#include "profile/values/struct_block.h"
#include "profile_file_lines.h"
#include "status/com_error.h"
#include "status/hresult_check.h"
#include "text/struct_hex.h"
#include "text_escapes.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>
#include <numeric>
#include <string_view>
#include <tuple>
#include <vector>

namespace qaxutils {

bool WriteProfileEntry(CEncryptedProfile& profile, const std::string& section,
                       const CProfileEntry& entry, const std::string& file) {
    const char* sectionName = section.c_str();
    const char* key = entry.m_key.c_str();
    switch (entry.m_kind) {
    case EEntryKind::Text:
        return profile.WriteString(sectionName, key, entry.m_bytes.c_str(), file.c_str()) != 0;
    case EEntryKind::Integer:
        return profile.WriteInt(sectionName, key, entry.m_integer, file.c_str()) != 0;
    case EEntryKind::Bytes:
        return profile.WriteStruct(sectionName, key,
                                   reinterpret_cast<const BYTE*>(entry.m_bytes.data()),
                                   static_cast<DWORD>(entry.m_bytes.size()), file.c_str()) != 0;
    }
    return false;
}

namespace {

std::size_t HexNameLength(std::size_t nameLength) {
    return 2 * ((nameLength + 2 + kCipherBlockSize - 1) / kCipherBlockSize * kCipherBlockSize);
}

// The bytes of the entry's block before padding: a text with its two zero bytes.
std::size_t BlockByteCount(const CProfileEntry& entry) {
    return entry.m_kind == EEntryKind::Text ? entry.m_bytes.size() + 2 : entry.m_bytes.size();
}

// What the content's lines take, to the byte, so that the whole text is laid out once; and its
// names, for the known names kept beside it.
struct CLinesMeasure {
    std::size_t m_lineBytes = 0;
    std::size_t m_names = 0;
    std::size_t m_hexBytes = 0;
    std::size_t m_nameBytes = 0;

    // A name of this many bytes; the length of its digits.
    std::size_t AddName(std::size_t length) {
        const std::size_t digits = HexNameLength(length);
        ++m_names;
        m_hexBytes += digits;
        m_nameBytes += length + 1;
        return digits;
    }
};

CLinesMeasure MeasureLines(const CProfileContent& content) {
    CLinesMeasure measure;
    std::size_t& bytes = measure.m_lineBytes;
    for (const CProfileSection& section : content.m_sections) {
        bytes += measure.AddName(section.m_name.size()) + 4;
        for (const CProfileEntry& entry : section.m_entries) {
            const std::size_t key = entry.m_key.size();
            if (entry.IsStruct()) {
                const std::size_t count = BlockByteCount(entry);
                const std::size_t block =
                    (count + kCipherBlockSize - 1) / kCipherBlockSize * kCipherBlockSize;
                bytes += measure.AddName(key + sizeof kSizeSuffix - 1) + 1 +
                         std::to_string(count).size() + 2;
                bytes += measure.AddName(key + sizeof kStructSuffix - 1) + 1 + 2 * block + 4;
            } else {
                bytes +=
                    measure.AddName(key + sizeof kIntSuffix - 1) + 1 + 2 * kCipherBlockSize + 4;
            }
        }
    }
    return measure;
}

// Each entry's lines as CEncryptedProfile's writes give them, built in buffers kept from line
// to line; with known names, each name enciphered is kept there too. Raises the cipher's status
// when a name or block cannot be enciphered.
class CEntryLineBuilder {
public:
    CEntryLineBuilder(CCipherHolder& holder, CProfileWholeWrite& write, CKnownHexNames* known)
        : m_holder(holder), m_write(write), m_known(known) {}

    void BeginSection(const std::string& name) {
        Encipher(name);
        m_write.BeginSection(m_name);
    }

    void AddEntry(const CProfileEntry& entry) {
        const auto* bytes = reinterpret_cast<const BYTE*>(entry.m_bytes.data());
        if (!entry.IsStruct()) {
            BYTE plain[kCipherBlockSize];
            StoreIntegerBlock(entry.m_integer, plain);
            AddBlockLine(entry.m_key, kIntSuffix, plain, kCipherBlockSize, kCipherBlockSize);
            return;
        }
        // As WriteStruct: a block of 1 to kMaxWritableByteCount bytes, its count first.
        const std::size_t count = BlockByteCount(entry);
        if (count == 0 || count > kMaxWritableByteCount) {
            throw _com_error(E_INVALIDARG);
        }
        SuffixedName(entry.m_key, kSizeSuffix);
        char digits[16];
        const char* end = std::to_chars(digits, digits + sizeof digits, count).ptr;
        m_write.AddLine(m_name, std::string_view(digits, static_cast<std::size_t>(end - digits)));
        AddBlockLine(entry.m_key, kStructSuffix, bytes, entry.m_bytes.size(),
                     static_cast<DWORD>(count));
    }

private:
    void Encipher(std::string_view name) {
        m_name.clear();
        AppendHexName(m_holder, name, m_name);
        if (m_known != nullptr) {
            m_known->Add(m_name, name);
        }
    }

    // The key name and suffix in their area, enciphered; a name that does not fit fails.
    void SuffixedName(const std::string& key, std::string_view suffix) {
        if (key.size() + suffix.size() + 1 > kKeyNameAreaSize) {
            throw _com_error(E_INVALIDARG);
        }
        m_area.assign(key).append(suffix);
        Encipher(m_area);
    }

    // The line of a block of byteCount bytes: the data, then zero bytes up to whole blocks,
    // enciphered, in the structure form.
    void AddBlockLine(const std::string& key, std::string_view suffix, const BYTE* data,
                      std::size_t dataBytes, DWORD byteCount) {
        SuffixedName(key, suffix);
        const DWORD blockSize = BlockSizeFor(byteCount);
        m_block.assign(blockSize, 0);
        std::memcpy(m_block.data(), data, dataBytes);
        RaiseIfFailed(
            m_holder.EncryptBlocks(m_block.data(), static_cast<LONG>(blockSize), m_block.data()));
        m_value.clear();
        AppendStructHex(m_block.data(), blockSize, m_value);
        m_write.AddLine(m_name, m_value);
    }

    CCipherHolder& m_holder;
    CProfileWholeWrite& m_write;
    CKnownHexNames* m_known;
    std::string m_area;
    std::string m_name;
    std::string m_value;
    std::vector<BYTE> m_block;
};

} // namespace

CProfileContentWrite::CProfileContentWrite(CEncryptedProfile& profile,
                                           const CProfileContent& content, const std::string& file,
                                           const std::string& path, CProfileWholeWrite::EMode mode,
                                           CKnownHexNames* known)
    : m_write(path.c_str(), mode) {
    const CLinesMeasure measure = MeasureLines(content);
    m_write.Reserve(measure.m_lineBytes);
    if (known != nullptr) {
        known->Reserve(measure.m_names, measure.m_hexBytes, measure.m_nameBytes);
    }
    CEntryLineBuilder lines(profile.m_cipherHolder, m_write, known);
    for (const CProfileSection& section : content.m_sections) {
        if (section.m_entries.empty()) {
            continue;
        }
        const CProfileEntry* entry = &section.m_entries.front();
        try {
            lines.BeginSection(section.m_name);
            for (const CProfileEntry& each : section.m_entries) {
                entry = &each;
                lines.AddEntry(each);
            }
        } catch (const _com_error& problem) {
            if (problem.Error() == E_OUTOFMEMORY) {
                throw std::bad_alloc();
            }
            Fail(std::string("cannot write the ") + NameEntryKind(entry->m_kind) + " entry " +
                 QuoteText(entry->m_key) + " of section " + QuoteText(section.m_name) + " into " +
                 file);
        }
    }
}

bool CProfileContentWrite::Write() {
    return m_write.Write() != FALSE;
}

bool WriteProfileContent(CEncryptedProfile& profile, const CProfileContent& content,
                         const std::string& file, const std::string& path,
                         CProfileWholeWrite::EMode mode) {
    return CProfileContentWrite(profile, content, file, path, mode).Write();
}

namespace {

// An entry's place in its section: its name and whether it is a struct entry.
auto EntryPlace(const CProfileEntry& entry) {
    return std::make_tuple(std::string_view(entry.m_key), entry.IsStruct());
}

// The entries of one section name before the edit (of every section of that name, in file
// order) and after it.
void CompareSectionEntries(std::string_view section, const std::vector<const CProfileEntry*>& had,
                           const std::vector<CProfileEntry>* wanted, CContentChanges& changes) {
    const std::size_t wantedCount = wanted == nullptr ? 0 : wanted->size();
    std::vector<char> changed(wantedCount, 1);
    // An edit seldom moves entries: then each one is paired with the one in its place.
    bool paired = had.size() == wantedCount;
    for (std::size_t at = 0; paired && at < wantedCount; ++at) {
        paired = EntryPlace(*had[at]) == EntryPlace((*wanted)[at]);
    }
    if (paired) {
        for (std::size_t at = 0; at < wantedCount; ++at) {
            changed[at] = !(*had[at] == (*wanted)[at]);
        }
    } else if (!had.empty()) {
        // Else by one sorted order of each; of entries that the file holds twice, the first one
        // is the one that reads.
        std::vector<std::uint32_t> before(had.size());
        std::vector<std::uint32_t> after(wantedCount);
        std::iota(before.begin(), before.end(), 0);
        std::iota(after.begin(), after.end(), 0);
        std::stable_sort(before.begin(), before.end(), [&](std::uint32_t a, std::uint32_t b) {
            return EntryPlace(*had[a]) < EntryPlace(*had[b]);
        });
        std::sort(after.begin(), after.end(), [&](std::uint32_t a, std::uint32_t b) {
            return EntryPlace((*wanted)[a]) < EntryPlace((*wanted)[b]);
        });
        std::size_t next = 0;
        for (std::size_t at = 0; at < before.size(); ++at) {
            const CProfileEntry& old = *had[before[at]];
            if (at != 0 && EntryPlace(*had[before[at - 1]]) == EntryPlace(old)) {
                continue;
            }
            while (next < after.size() && EntryPlace((*wanted)[after[next]]) < EntryPlace(old)) {
                ++next;
            }
            if (next < after.size() && EntryPlace((*wanted)[after[next]]) == EntryPlace(old)) {
                changed[after[next]] = !(old == (*wanted)[after[next]]);
            } else {
                changes.m_removed.push_back(
                    CRemovedEntry{std::string(section), old.m_key, old.IsStruct()});
            }
        }
    }
    CProfileSection written{std::string(section), {}};
    for (std::size_t at = 0; at < wantedCount; ++at) {
        if (changed[at]) {
            written.m_entries.push_back((*wanted)[at]);
        }
    }
    if (!written.m_entries.empty()) {
        changes.m_written.m_sections.push_back(std::move(written));
    }
}

} // namespace

CContentChanges FindContentChanges(const CProfileContent& before, const CProfileContent& after) {
    // The sections of before by one sorted order of their names: the file may hold a name twice.
    std::vector<const CProfileSection*> had;
    for (const CProfileSection& section : before.m_sections) {
        had.push_back(&section);
    }
    std::stable_sort(
        had.begin(), had.end(),
        [](const CProfileSection* a, const CProfileSection* b) { return a->m_name < b->m_name; });
    const auto byName = [](const CProfileSection* section, std::string_view name) {
        return section->m_name < name;
    };
    CContentChanges changes;
    std::vector<const CProfileEntry*> entries;
    const auto compare = [&](std::string_view name, const std::vector<CProfileEntry>* wanted) {
        entries.clear();
        for (auto at = std::lower_bound(had.begin(), had.end(), name, byName);
             at != had.end() && (*at)->m_name == name; ++at) {
            for (const CProfileEntry& entry : (*at)->m_entries) {
                entries.push_back(&entry);
            }
        }
        CompareSectionEntries(name, entries, wanted, changes);
    };
    for (const CProfileSection& section : after.m_sections) {
        compare(section.m_name, &section.m_entries);
    }
    // The sections that after lacks lose every entry.
    std::vector<std::string_view> kept;
    for (const CProfileSection& section : after.m_sections) {
        kept.push_back(section.m_name);
    }
    std::sort(kept.begin(), kept.end());
    for (std::size_t at = 0; at < had.size(); ++at) {
        const std::string_view name = had[at]->m_name;
        if ((at == 0 || had[at - 1]->m_name != name) &&
            !std::binary_search(kept.begin(), kept.end(), name)) {
            compare(name, nullptr);
        }
    }
    // Removed by the order of their names, as edits have always removed them.
    std::sort(changes.m_removed.begin(), changes.m_removed.end(),
              [](const CRemovedEntry& a, const CRemovedEntry& b) {
                  return std::tie(a.m_section, a.m_key, a.m_isStruct) <
                         std::tie(b.m_section, b.m_key, b.m_isStruct);
              });
    return changes;
}

bool WriteContentChanges(CEncryptedProfile& profile, const CContentChanges& changes,
                         const std::string& file, const std::string& path) {
    // Every removal in one pass over the text, then every write in another: each entry removed
    // by itself would move the whole text along.
    CProfileWholeWrite removals(path.c_str(), CProfileWholeWrite::EMode::kRemove);
    CCipherHolder& holder = profile.m_cipherHolder;
    const std::string* section = nullptr;
    for (const CRemovedEntry& removed : changes.m_removed) {
        try {
            if (section == nullptr || *section != removed.m_section) {
                section = &removed.m_section;
                removals.BeginSection(EncodeHexName(holder, section->c_str()).Text());
            }
            for (const char* suffix : removed.m_isStruct
                                          ? std::vector<const char*>{kSizeSuffix, kStructSuffix}
                                          : std::vector<const char*>{kIntSuffix}) {
                removals.RemoveLine(
                    EncodeSuffixedKeyName(holder, removed.m_key.c_str(), suffix).Text());
            }
        } catch (const _com_error&) {
            Fail("cannot remove the entry " + QuoteText(removed.m_key) + " of section " +
                 QuoteText(removed.m_section) + " from " + file);
        }
    }
    return (changes.m_removed.empty() || removals.Write()) &&
           WriteProfileContent(profile, changes.m_written, file, path);
}

bool RemoveProfileEntry(CEncryptedProfile& profile, const std::string& section,
                        const std::string& key, bool isStruct, const std::string& file) {
    CCipherHolder& holder = profile.m_cipherHolder;
    if (isStruct) {
        const CStructEntryNames names =
            EncodeStructEntryNames(holder, section.c_str(), key.c_str());
        return RemoveFileKeys(names.m_section.Text(),
                              {names.m_sizeKey.Text(), names.m_structKey.Text()}, file);
    }
    const CIntEntryNames names = EncodeIntEntryNames(holder, section.c_str(), key.c_str());
    return RemoveFileKeys(names.m_section.Text(), {names.m_intKey.Text()}, file);
}

} // namespace qaxutils
