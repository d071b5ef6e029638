// POSIX: the private-profile read operations (section names, sections, strings, integers,
// structs).
#include "platform/posix/kernel/win32_boundary.h"
#include "platform/posix/profile/engine/profile_list.h"
#include "platform/posix/profile/engine/profile_loader.h"
#include "platform/posix/profile/engine/profile_scope.h"
#include "platform/win32.h"
#include "text/struct_hex.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

using qaxutils::posix::RunWin32Operation;
using qaxutils::posix::Win32ErrorFromErrno;
using qaxutils::profile_engine::CListFiller;
using qaxutils::profile_engine::CProfileText;
using qaxutils::profile_engine::ListKind;
using qaxutils::profile_engine::SplitEntryLine;

namespace {

// Reads never fail loudly: an unreadable file counts as an empty one, as on Windows; error tells
// why (ENOENT for a missing file, and for no file name: there is no win.ini here). Within a read
// view or a transaction of the thread, the file is the state that the scope holds.
std::shared_ptr<const CProfileText> LoadForRead(LPCSTR fileName, int& error) {
    error = 0;
    if (fileName == nullptr) {
        error = ENOENT;
        return nullptr;
    }
    if (auto* scope = qaxutils::profile_engine::CProfileScope::Find(fileName)) {
        return scope->Text(error);
    }
    return qaxutils::profile_engine::LoadProfile(fileName, error);
}

std::shared_ptr<const CProfileText> LoadForRead(LPCSTR fileName) {
    int error = 0;
    return LoadForRead(fileName, error);
}

// Lists stop growing once they fill the buffer: it gets the same cut list either way, and a large
// section is not gone through whole for every too-small buffer.
void ListSectionNames(const CProfileText& text, CListFiller& list, std::size_t limit) {
    for (const CProfileText::CSection& section : text.Sections()) {
        if (list.Length() >= limit) {
            break;
        }
        // An empty name would end the list early.
        if (section.m_nameLength != 0) {
            list.AppendText(text.NameOf(section));
        }
    }
}

// Each line as it stands after trimming, or only the key names.
void ListSectionLines(const CProfileText& text, LPCSTR sectionName, bool keyNamesOnly,
                      CListFiller& list, std::size_t limit) {
    const CProfileText::CSection* section = text.FindSection(sectionName);
    if (section == nullptr) {
        return;
    }
    for (const qaxutils::profile_engine::CProfileLine& line : text.Entries(*section)) {
        if (list.Length() >= limit) {
            break;
        }
        const qaxutils::profile_engine::CEntryParts parts = SplitEntryLine(text.TrimmedLine(line));
        if (keyNamesOnly && !parts.m_hasValue) {
            continue;
        }
        list.Append(parts.m_name);
        if (parts.m_hasValue && !keyNamesOnly) {
            list.Append("=");
            list.Append(parts.m_value);
        }
        list.Append(std::string_view("", 1));
    }
}

// The text's section names (no section given) or the section's lines, as a list in the buffer.
DWORD FillList(const CProfileText* text, LPCSTR section, bool keyNamesOnly, LPSTR buffer,
               DWORD size) {
    CListFiller list(buffer, size);
    if (text != nullptr && section == nullptr) {
        ListSectionNames(*text, list, size);
    } else if (text != nullptr) {
        ListSectionLines(*text, section, keyNamesOnly, list, size);
    }
    return list.Finish(section == nullptr ? ListKind::kSectionNames : ListKind::kEntries);
}

// A value in matching single or double quotes is handed out without them.
std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<std::string_view> FindValue(const CProfileText* text, LPCSTR section, LPCSTR key) {
    if (text == nullptr || section == nullptr || key == nullptr) {
        return std::nullopt;
    }
    return text->FindValue(section, key);
}

DWORD CopyText(std::string_view text, LPSTR buffer, DWORD size) {
    const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<DWORD>(count);
}

UINT ParseProfileInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    UINT value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10u + static_cast<UINT>(text[i] - '0');
    }
    return negative ? 0u - value : value;
}

} // namespace

DWORD GetPrivateProfileSectionNamesA(LPSTR returnBuffer, DWORD size, LPCSTR fileName) {
    return RunWin32Operation(
        [&]() -> DWORD {
            return FillList(LoadForRead(fileName).get(), nullptr, false, returnBuffer, size);
        },
        [&](int) -> DWORD {
            return CListFiller(returnBuffer, size).Finish(ListKind::kSectionNames);
        });
}

// Unlike the other reads, this one sets the last error whenever it returns, as Windows does.
DWORD GetPrivateProfileSectionA(LPCSTR appName, LPSTR returnedString, DWORD size, LPCSTR fileName) {
    return RunWin32Operation(
        [&]() -> DWORD {
            if (appName == nullptr || returnedString == nullptr || size == 0) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            int error = 0;
            const auto text = LoadForRead(fileName, error);
            const DWORD length = FillList(text.get(), appName, false, returnedString, size);
            SetLastError(error == 0 ? ERROR_SUCCESS : Win32ErrorFromErrno(error));
            return length;
        },
        [&](int) -> DWORD { return CListFiller(returnedString, size).Finish(ListKind::kEntries); });
}

DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultText,
                               LPSTR returnedString, DWORD size, LPCSTR fileName) {
    return RunWin32Operation(
        [&]() -> DWORD {
            if (returnedString == nullptr || size == 0) {
                return 0;
            }
            const auto text = LoadForRead(fileName);
            if (appName == nullptr || keyName == nullptr) {
                return FillList(text.get(), appName, true, returnedString, size);
            }
            if (const auto value = FindValue(text.get(), appName, keyName)) {
                return CopyText(Unquoted(*value), returnedString, size);
            }
            // Windows drops trailing blanks of the default.
            std::string_view fallback = defaultText != nullptr ? defaultText : "";
            while (!fallback.empty() && fallback.back() == ' ') {
                fallback.remove_suffix(1);
            }
            return CopyText(fallback, returnedString, size);
        },
        [&](int) -> DWORD {
            // Only past the argument checks: the buffer holds at least the terminator.
            returnedString[0] = '\0';
            return 0;
        });
}

UINT GetPrivateProfileIntA(LPCSTR appName, LPCSTR keyName, INT defaultValue, LPCSTR fileName) {
    return RunWin32Operation(
        [&]() -> UINT {
            const auto text = LoadForRead(fileName);
            const auto value = FindValue(text.get(), appName, keyName);
            if (!value || Unquoted(*value).empty()) {
                return static_cast<UINT>(defaultValue);
            }
            return ParseProfileInt(Unquoted(*value));
        },
        [&](int) -> UINT { return static_cast<UINT>(defaultValue); });
}

BOOL GetPrivateProfileStructA(LPCSTR section, LPCSTR key, LPVOID structure, UINT sizeStruct,
                              LPCSTR fileName) {
    return RunWin32Operation(
        [&]() -> BOOL {
            if (structure == nullptr) {
                return FALSE;
            }
            const auto text = LoadForRead(fileName);
            const auto value = FindValue(text.get(), section, key);
            if (!value) {
                return FALSE;
            }
            return qaxutils::DecodeStructHex(*value, static_cast<unsigned char*>(structure),
                                             sizeStruct)
                       ? TRUE
                       : FALSE;
        },
        [&](int) -> BOOL { return FALSE; });
}
