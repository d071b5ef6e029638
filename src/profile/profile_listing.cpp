// Listing section names and the entries of a section.
#include "platform/profile_transaction.h"
#include "profile/ansi_text_search.h"
#include "profile/encrypted_profile.h"
#include "profile/entry_names.h"
#include "profile/growing_buffer.h"
#include "profile/list_writer.h"
#include "profile/profile_buffer.h"
#include "status/com_error.h"
#include "status/operation_boundary.h"

#include <cstdio>
#include <cstring>

namespace qaxutils {
namespace {
// A platform list: terminated texts up to an empty one, within the characters it placed.
template <class Visit>
void ForEachListedText(const CGrownBuffer& listed, Visit&& visit) {
    const char* at = reinterpret_cast<const char*>(listed.m_bytes.get());
    // Never past the buffer's last byte, which stays zero, whatever the platform reported.
    const char* end = at + (listed.m_filled < listed.m_size ? listed.m_filled : listed.m_size - 1);
    while (at < end && *at != '\0') {
        const std::size_t length = strnlen(at, static_cast<std::size_t>(end - at));
        visit(at, length);
        at += length + 1;
    }
}
} // namespace

void CEncryptedProfile::ListSectionLine(LPCSTR section, LPCSTR file, const char* line,
                                        CListWriter& result) {
    const char* equals = FindAnsiText(line, "=");
    if (equals == nullptr) {
        return;
    }
    // Lines, names and values of any length are listed whole: the list buffers grow with the
    // section, so no entry needs to be cut or refused for its size.
    const std::size_t namePartLength = static_cast<std::size_t>(equals - line);
    const CDecodedName name = DecodeHexName(m_cipherHolder, line, namePartLength);
    const char* mark = FindAnsiText(name.Text(), kSuffixMark);
    if (mark == nullptr || FindAnsiText(name.Text(), kSizeSuffix) != nullptr) {
        return;
    }
    // The user's key name: the decoded name up to its suffix.
    const std::size_t keyLength = static_cast<std::size_t>(mark - name.Text());
    const CByteArrayOwner key = AllocateZeroedBuffer(keyLength + 1);
    std::memcpy(key.get(), name.Text(), keyLength);
    const LPCSTR keyText = reinterpret_cast<LPCSTR>(key.get());

    // Each value is read again through its key name, not taken from the line.
    char number[16] = {};
    const char* value = number;
    std::size_t valueLength = 0;
    CByteArrayOwner bytes;
    if (FindAnsiText(name.Text(), kIntSuffix) != nullptr) {
        LONG stored = 0;
        if (!ReadIntEntry(section, keyText, file, &stored)) {
            return;
        }
        valueLength = static_cast<std::size_t>(
            std::snprintf(number, sizeof number, "%ld", static_cast<long>(stored)));
    } else {
        DWORD byteCount = 0;
        bytes = ReadStructEntry(section, keyText, file, &byteCount);
        if (bytes == nullptr) {
            return;
        }
        value = reinterpret_cast<const char*>(bytes.get());
        valueLength = strnlen(value, byteCount);
    }
    result.Append(keyText, keyLength);
    result.Append("=", 1);
    result.Append(value, valueLength);
    result.EndText();
}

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
        ForEachListedText(names, [&](const char* digits, std::size_t length) {
            const CDecodedName name = DecodeHexName(m_cipherHolder, digits, length);
            result.Append(name.Text(), name.m_length);
            result.EndText();
        });
        return 1;
    });
}

LONG CEncryptedProfile::ReadSection(LPCSTR section, LPCSTR file, BYTE** list, LONG* count) {
    if (list == nullptr || file == nullptr) {
        return 0;
    }
    return RunResultOperation(-1, [&]() -> LONG {
        const qaxutils::CProfileReadView view(file);
        const CHexName sectionName = EncodeHexName(m_cipherHolder, section);
        const CGrownBuffer lines = ReadIntoGrowingBuffer(2, [&](LPSTR buffer, DWORD size) {
            return GetPrivateProfileSectionA(sectionName.Text(), buffer, size, file);
        });
        CListWriter result(list, lines.m_size);
        ForEachListedText(lines, [&](const char* line, std::size_t) {
            ListSectionLine(section, file, line, result);
        });
        if (count != nullptr) {
            *count = static_cast<LONG>(result.Length());
        }
        return static_cast<LONG>(result.Length());
    });
}

} // namespace qaxutils
