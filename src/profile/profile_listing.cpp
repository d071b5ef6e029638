// Listing section names and the entries of a section.
#include "platform/profile_transaction.h"
#include "profile/encrypted_profile.h"
#include "profile/entry_names.h"
#include "profile/entry_reading.h"
#include "profile/growing_buffer.h"
#include "profile/hex_enciphered_name.h"
#include "profile/list_writer.h"
#include "profile/profile_buffer.h"
#include "status/com_error.h"
#include "status/operation_boundary.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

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

// Lists the pairs of one section. Each value is read again through its key name, as a single
// read would, but the names are not enciphered again where the file already holds them in
// exactly the form that enciphering them would give: the section's name, and the key names of
// the lines being listed.
class CSectionLister {
public:
    CSectionLister(CCipherHolder& holder, LPCSTR file, LPCSTR sectionName, CListWriter& result)
        : m_holder(holder), m_file(file), m_sectionName(sectionName), m_result(result) {}

    void ListLine(const char* line, std::size_t length) {
        // '=' is never the trail byte of a double-byte character, so a byte search finds the
        // same place as a search by characters.
        const auto* equals = static_cast<const char*>(std::memchr(line, '=', length));
        if (equals == nullptr) {
            return;
        }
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
            }
            return;
        }
        char number[16] = {};
        const char* value = number;
        std::size_t valueLength = 0;
        if (marks.m_hasInt) {
            LONG stored = 0;
            if (!ReadIntValue(m_holder, m_sectionName,
                              KeyName(name, digits, key, suffix, kIntSuffix), m_file,
                              m_valueBuffers, &stored)) {
                return;
            }
            valueLength = static_cast<std::size_t>(
                std::snprintf(number, sizeof number, "%ld", static_cast<long>(stored)));
        } else {
            DWORD byteCount = 0;
            if (!ReadStructBytes(m_holder, m_sectionName, SizeKeyName(key),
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
    std::optional<std::string> m_sizeKeyOf;
    std::string m_sizeKeyName;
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
        CSectionLister lister(m_cipherHolder, file, sectionName.Text(), result);
        ForEachListedText(
            lines, [&](const char* line, std::size_t length) { lister.ListLine(line, length); });
        if (count != nullptr) {
            *count = static_cast<LONG>(result.Length());
        }
        return static_cast<LONG>(result.Length());
    });
}

} // namespace qaxutils
