// Listing section names and the entries of a section.
#include "platform/profile_transaction.h"
#include "profile/buffers/growing_buffer.h"
#include "profile/buffers/list_writer.h"
#include "profile/buffers/profile_buffer.h"
#include "profile/encrypted_profile.h"
#include "profile/names/entry_names.h"
#include "profile/names/hex_enciphered_name.h"
#include "profile/values/entry_reading.h"
#include "profile/values/struct_block.h"
#include "status/com_error.h"
#include "status/operation_boundary.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qaxutils {
namespace {

// Where the user's key name ends in a decoded name (its first suffix mark), and which suffixes
// stand anywhere in it; one pass, character by character.
struct CSuffixMarks {
    LPCSTR m_firstMark = nullptr;
    bool m_hasSize = false;
    bool m_hasInt = false;
};

CSuffixMarks FindSuffixMarks(LPCSTR name) {
    CSuffixMarks marks;
    const std::size_t markLength = std::strlen(kSuffixMark);
    for (LPCSTR at = name; *at != '\0';) {
        if (*at == kSuffixMark[0] && std::strncmp(at, kSuffixMark, markLength) == 0) {
            marks.m_firstMark = marks.m_firstMark ? marks.m_firstMark : at;
            marks.m_hasSize |= std::strncmp(at, kSizeSuffix, std::strlen(kSizeSuffix)) == 0;
            marks.m_hasInt |= std::strncmp(at, kIntSuffix, std::strlen(kIntSuffix)) == 0;
        }
        at += IsDBCSLeadByte(static_cast<BYTE>(*at)) && at[1] != '\0' ? 2 : 1;
    }
    return marks;
}

// The key names of the lines listed so far, to tell whether a lookup of a line's name would find
// that line: the platform's lookup takes the first line of a name, in either case. Names are kept
// as hashes of their bytes with bit 5 set, which folds ASCII case (and merges a few other
// characters); names that share a hash only send a line to the read through its name, which is
// always right. A name with bytes past ASCII may compare equal to another under the platform's
// case folding, so from there on every line is read through its name.
class CListedNames {
public:
    // Room for the hashes of lineCount names, at most two thirds of the slots taken: sized once,
    // as a table that grew would hold its old slots beside the new ones.
    explicit CListedNames(std::size_t lineCount)
        : m_slots(std::bit_ceil(std::max<std::size_t>(64, lineCount + lineCount / 2 + 1)), 0) {}

    // Adds the line's name; true when no line before it can have a name that matches it.
    bool AddIsFirst(std::string_view name) {
        while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) {
            name.remove_prefix(1);
        }
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) {
            name.remove_suffix(1);
        }
        // Eight bytes at a time: the names are long runs of hex digits.
        constexpr std::uint64_t kCaseBits = 0x2020202020202020u;
        constexpr std::uint64_t kHighBits = 0x8080808080808080u;
        std::uint64_t hash = name.size();
        std::uint64_t high = 0;
        for (std::size_t at = 0; at < name.size(); at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, name.data() + at, std::min<std::size_t>(8, name.size() - at));
            high |= word;
            hash = (hash ^ (word | kCaseBits)) * 0x9E3779B97F4A7C15u;
            hash ^= hash >> 29;
        }
        m_hasFoldingNames |= (high & kHighBits) != 0;
        return Insert(static_cast<std::uint32_t>(hash >> 32)) && !m_hasFoldingNames;
    }

private:
    // An open-addressed set of the hashes' high halves (four bytes a line: a shared half costs a
    // read, not a wrong value); 0 marks a free slot.
    bool Insert(std::uint32_t hash) {
        hash |= hash == 0 ? 1u : 0u;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            if (m_slots[slot] == hash) {
                return false;
            }
            if (m_slots[slot] == 0) {
                m_slots[slot] = hash;
                return true;
            }
        }
    }

    std::vector<std::uint32_t> m_slots;
    bool m_hasFoldingNames = false;
};

// Lists the pairs of one section. A value is taken from its listed line where a read through the
// key name would find that very line and the line holds the value in exactly the struct form;
// any other value is read again through its key name, as a single read would. Names are not
// enciphered again where the file already holds them in exactly the form that enciphering them
// would give: the section's name, and the key names of the lines being listed.
class CSectionLister {
public:
    CSectionLister(CCipherHolder& holder, LPCSTR file, LPCSTR sectionName, std::size_t lineCount,
                   CListWriter& result)
        : m_holder(holder), m_file(file), m_sectionName(sectionName), m_result(result),
          m_listedNames(lineCount) {}

    void ListLine(const char* line, std::size_t length) {
        // '=' is never the trail byte of a double-byte character, so a byte search finds the
        // same place as a search by characters.
        const auto* equals = static_cast<const char*>(std::memchr(line, '=', length));
        const std::size_t nameLength =
            equals == nullptr ? length : static_cast<std::size_t>(equals - line);
        const bool isFirst = m_listedNames.AddIsFirst(std::string_view(line, nameLength));
        if (equals == nullptr) {
            return;
        }
        const std::string_view stored(equals + 1, length - nameLength - 1);
        // Lines, names and values of any length are listed whole: the list buffers grow with
        // the section, so no entry needs to be cut or refused for its size.
        const std::string_view digits(line, static_cast<std::size_t>(equals - line));
        const CDecodedNameView name =
            DecodeHexNameInto(m_holder, digits.data(), digits.size(), m_nameBuffers.m_enciphered,
                              m_nameBuffers.m_plain);
        const CSuffixMarks marks = FindSuffixMarks(name.m_text);
        if (marks.m_firstMark == nullptr) {
            return;
        }
        // The user's key name: the decoded name up to its suffix.
        const std::string key(name.m_text,
                              static_cast<std::size_t>(marks.m_firstMark - name.m_text));
        const std::string_view suffix(marks.m_firstMark, name.m_length - key.size());
        if (marks.m_hasSize) {
            if (name.m_canonical && suffix == kSizeSuffix) {
                m_sizeKeyOf = key;
                m_sizeKeyName.assign(digits);
                m_sizeCount = isFirst ? ParsePlainByteCount(stored) : std::nullopt;
            }
            return;
        }
        // The line's own name is the one that a read through the name looks up.
        const bool isOwnLine = isFirst && name.m_canonical;
        char number[16] = {};
        const char* value = number;
        std::size_t valueLength = 0;
        if (marks.m_hasInt) {
            LONG integer = 0;
            if (isOwnLine && suffix == kIntSuffix &&
                DecipherStoredText(m_holder, stored, kCipherBlockSize, m_valueBuffers)) {
                integer = LoadIntegerBlock(m_valueBuffers.m_plain.data());
            } else if (!ReadIntValue(m_holder, m_sectionName,
                                     KeyName(name, digits, key, suffix, kIntSuffix), m_file,
                                     m_valueBuffers, &integer)) {
                return;
            }
            valueLength = static_cast<std::size_t>(
                std::snprintf(number, sizeof number, "%ld", static_cast<long>(integer)));
        } else {
            DWORD byteCount = 0;
            if (isOwnLine && suffix == kStructSuffix && m_sizeKeyOf == key && m_sizeCount &&
                DecipherStoredText(m_holder, stored, BlockSizeFor(*m_sizeCount), m_valueBuffers)) {
                byteCount = *m_sizeCount;
            } else if (!ReadStructBytes(m_holder, m_sectionName, SizeKeyName(key),
                                        KeyName(name, digits, key, suffix, kStructSuffix), m_file,
                                        m_valueBuffers, &byteCount)) {
                return;
            }
            value = reinterpret_cast<const char*>(m_valueBuffers.m_plain.data());
            valueLength = strnlen(value, byteCount);
        }
        m_result.Append(key.data(), key.size());
        m_result.Append("=", 1);
        m_result.Append(value, valueLength);
        m_result.EndText();
    }

private:
    // The encoded key + suffix: the line's own name when it is exactly that name, enciphered.
    LPCSTR KeyName(const CDecodedNameView& name, std::string_view digits, const std::string& key,
                   std::string_view suffix, LPCSTR wanted) {
        if (name.m_canonical && suffix == wanted) {
            m_keyName.assign(digits);
            return m_keyName.c_str();
        }
        m_encodedKeyName.emplace(EncodeSuffixedKeyName(m_holder, key.c_str(), wanted));
        return m_encodedKeyName->Text();
    }

    // The size key of the entry: the line just listed for it, as it usually stands right before
    // the struct key, else enciphered.
    LPCSTR SizeKeyName(const std::string& key) {
        if (m_sizeKeyOf == key) {
            return m_sizeKeyName.c_str();
        }
        m_encodedSizeKeyName.emplace(EncodeSuffixedKeyName(m_holder, key.c_str(), kSizeSuffix));
        return m_encodedSizeKeyName->Text();
    }

    CCipherHolder& m_holder;
    LPCSTR m_file;
    LPCSTR m_sectionName;
    CListWriter& m_result;
    CBlockBuffers m_nameBuffers;
    CBlockBuffers m_valueBuffers;
    CListedNames m_listedNames;
    std::optional<std::string> m_sizeKeyOf;
    std::string m_sizeKeyName;
    // The byte count on the size key's line, when a read through its name would find that line
    // and read this count from it.
    std::optional<DWORD> m_sizeCount;
    std::string m_keyName;
    std::optional<CHexName> m_encodedKeyName;
    std::optional<CHexName> m_encodedSizeKeyName;
};

} // namespace

LONG CEncryptedProfile::ReadSectionNames(BYTE** list, LPCSTR file) {
    return RunResultOperation(0, [&]() -> LONG {
        if (list == nullptr || file == nullptr) {
            return 0;
        }
        // Every call of the listing sees one state of the file.
        const qaxutils::CProfileReadView view(file);
        const CGrownBuffer names = ReadIntoGrowingBuffer(2, [&](LPSTR buffer, DWORD size) {
            return GetPrivateProfileSectionNamesA(buffer, size, file);
        });
        CListWriter result(list, names.m_size);
        CBlockBuffers buffers;
        ForEachListedText(names, [&](const char* digits, std::size_t length) {
            const CDecodedNameView name = DecodeHexNameInto(m_cipherHolder, digits, length,
                                                            buffers.m_enciphered, buffers.m_plain);
            result.Append(name.m_text, name.m_length);
            result.EndText();
        });
        return 1;
    });
}

LONG CEncryptedProfile::ReadSection(LPCSTR section, LPCSTR file, BYTE** list, LONG* count) {
    return RunResultOperation(-1, [&]() -> LONG {
        if (list == nullptr || file == nullptr) {
            return 0;
        }
        const qaxutils::CProfileReadView view(file);
        const CHexName sectionName = EncodeName(m_cipherHolder, section, &m_names);
        const CGrownBuffer lines = ReadIntoGrowingBuffer(2, [&](LPSTR buffer, DWORD size) {
            return GetPrivateProfileSectionA(sectionName.Text(), buffer, size, file);
        });
        CListWriter result(list, lines.m_size);
        std::size_t lineCount = 0;
        ForEachListedText(lines, [&](const char*, std::size_t) { ++lineCount; });
        CSectionLister lister(m_cipherHolder, file, sectionName.Text(), lineCount, result);
        ForEachListedText(
            lines, [&](const char* line, std::size_t length) { lister.ListLine(line, length); });
        if (count != nullptr) {
            *count = static_cast<LONG>(result.Length());
        }
        return static_cast<LONG>(result.Length());
    });
}

} // namespace qaxutils
