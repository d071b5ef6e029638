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
#include <cstring>
#include <map>
#include <new>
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
using CEntryKey = std::tuple<std::string, std::string, bool>;

std::map<CEntryKey, const CProfileEntry*> IndexEntries(const CProfileContent& content) {
    std::map<CEntryKey, const CProfileEntry*> index;
    for (const CProfileSection& section : content.m_sections) {
        for (const CProfileEntry& entry : section.m_entries) {
            index.emplace(CEntryKey{section.m_name, entry.m_key, entry.IsStruct()}, &entry);
        }
    }
    return index;
}
} // namespace

bool WriteContentChanges(CEncryptedProfile& profile, const CProfileContent& before,
                         const CProfileContent& after, const std::string& file,
                         const std::string& path) {
    const auto had = IndexEntries(before);
    const auto wanted = IndexEntries(after);
    for (const auto& [key, entry] : had) {
        const auto& [section, name, isStruct] = key;
        if (!wanted.contains(key) && !RemoveProfileEntry(profile, section, name, isStruct, path)) {
            Fail("cannot remove the entry " + QuoteText(name) + " of section " +
                 QuoteText(section) + " from " + file);
        }
    }
    CProfileContent changes;
    for (const CProfileSection& section : after.m_sections) {
        CProfileSection changed{section.m_name, {}};
        for (const CProfileEntry& entry : section.m_entries) {
            const auto old = had.find(CEntryKey{section.m_name, entry.m_key, entry.IsStruct()});
            if (old == had.end() || !(*old->second == entry)) {
                changed.m_entries.push_back(entry);
            }
        }
        changes.m_sections.push_back(std::move(changed));
    }
    return WriteProfileContent(profile, changes, file, path);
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
