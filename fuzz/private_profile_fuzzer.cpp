// Arbitrary file bytes under the private-profile operations: every read keeps to its buffer and
// to the list size rule, a short buffer gets a prefix of the whole answer, a write that succeeds
// reads back and leaves every other section as it was (and a UTF-16 file UTF-16), a refused
// write leaves the file alone, and one that changes nothing leaves the folder as it was.
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "platform/control/control.h"
#include "platform/posix/profile/engine/profile_file_form.h"
#include "platform/posix/profile/engine/profile_loader.h"
#include "platform/posix/profile/engine/profile_text.h"
#include "platform/win32.h"
#include "scratch_file.h"
#include "support/profile_leftovers.h"
#include "support/profile_text_layout.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace qaxutils {

using qaxutils::profile_engine::CProfileText;
using qaxutils::profile_engine::DecodeProfileFile;
using qaxutils::profile_engine::FoldedNamesEqual;
using qaxutils::profile_engine::ProfileFileForm;
using qaxutils::profile_engine::SplitEntryLine;
using qaxutils::profile_engine::TrimBlanks;

namespace {

constexpr char kCanary = 0x5A;

// Calls read(buffer, size) on a buffer with a guarded tail and checks the list size rule.
std::string ReadList(const std::function<DWORD(LPSTR, DWORD)>& read, DWORD size) {
    std::vector<char> buffer(size + 16, kCanary);
    const DWORD result = read(buffer.data(), size);
    for (std::size_t i = size; i < buffer.size(); ++i) {
        FUZZ_CHECK(buffer[i] == kCanary);
    }
    if (size < 2) {
        FUZZ_CHECK(result == 0);
        FUZZ_CHECK(size == 0 || buffer[0] == '\0');
        return {};
    }
    // Two zeros end a list: the last text's own and the closing one, or two after a cut text. An
    // empty list is at least one zero (two for the lists of a section, one for section names).
    FUZZ_CHECK(result < size && buffer[result] == '\0');
    FUZZ_CHECK(result == 0 || buffer[result - 1] == '\0' || buffer[result + 1] == '\0');
    return std::string(buffer.data(), result);
}

// The whole list, and the same list through a short buffer, which must give a prefix of it.
std::string ReadWholeList(const std::function<DWORD(LPSTR, DWORD)>& read, std::size_t fileSize,
                          DWORD shortSize) {
    // Room for the file's whole text: a UTF-16 file's narrow (UTF-8) text is up to 1.5 times its
    // size.
    const auto wholeSize = static_cast<DWORD>(fileSize * 2 + 16);
    const std::string whole = ReadList(read, wholeSize);
    FUZZ_CHECK(whole.size() + 2 < wholeSize);
    const std::string part = ReadList(read, shortSize);
    FUZZ_CHECK(whole.compare(0, part.size(), part) == 0);
    return whole;
}

struct CFileState {
    std::string m_bytes;
    std::string m_sectionNames;
};

std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> items;
    for (std::size_t begin = 0; begin < list.size();) {
        const std::size_t end = list.find('\0', begin);
        items.push_back(list.substr(begin, end - begin));
        begin = end + 1;
    }
    return items;
}

CFileState ReadState(const std::string& path, DWORD shortSize) {
    CFileState state;
    state.m_bytes = ReadFileText(path);
    state.m_sectionNames = ReadWholeList(
        [&](LPSTR buffer, DWORD count) {
            return GetPrivateProfileSectionNamesA(buffer, count, path.c_str());
        },
        state.m_bytes.size(), shortSize);
    return state;
}

// The lists of the first sections named, other than the one written.
constexpr std::size_t kSectionsCompared = 24;

std::vector<std::string> ReadOtherSections(const std::string& path, const CFileState& state,
                                           const std::vector<std::string>& names,
                                           const std::string& written, DWORD shortSize) {
    std::vector<std::string> lists;
    for (std::size_t i = 0; i < names.size() && i < kSectionsCompared; ++i) {
        if (FoldedNamesEqual(TrimBlanks(names[i]), TrimBlanks(written))) {
            continue;
        }
        lists.push_back(ReadWholeList(
            [&](LPSTR buffer, DWORD count) {
                return GetPrivateProfileSectionA(names[i].c_str(), buffer, count, path.c_str());
            },
            state.m_bytes.size(), shortSize));
    }
    return lists;
}

std::string ReadString(const std::string& path, const std::string& section, const std::string& key,
                       std::size_t fileSize) {
    std::vector<char> buffer(fileSize * 2 + 16, kCanary); // room as in ReadWholeList
    const DWORD length =
        GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(),
                                 static_cast<DWORD>(buffer.size() - 8), path.c_str());
    FUZZ_CHECK(length < buffer.size() - 8 && buffer[length] == '\0');
    FUZZ_CHECK(buffer.back() == kCanary);
    return std::string(buffer.data(), length);
}

// A written section is listed as before, or appended when it was new.
void CheckNamesAfterWrite(const CFileState& before, const CFileState& after, bool sectionExisted,
                          const std::string& section) {
    std::string expected = before.m_sectionNames;
    const std::string_view trimmed = TrimBlanks(section);
    if (!sectionExisted && !trimmed.empty()) {
        expected.append(trimmed).push_back('\0');
    }
    FUZZ_CHECK(after.m_sectionNames == expected);
}

void CheckNamesAfterSectionDelete(const CFileState& before, const CFileState& after,
                                  const std::string& section) {
    std::vector<std::string> names = SplitList(before.m_sectionNames);
    for (auto name = names.begin(); name != names.end(); ++name) {
        if (FoldedNamesEqual(*name, TrimBlanks(section))) {
            names.erase(name);
            break;
        }
    }
    std::string expected;
    for (const std::string& name : names) {
        expected.append(name).push_back('\0');
    }
    FUZZ_CHECK(after.m_sectionNames == expected);
}

// decodedText: the file's text as the engine decodes it.
std::size_t CountKeys(const std::string& decodedText, const std::string& section,
                      const std::string& key) {
    const CProfileText text(decodedText);
    const CProfileText::CSection* found = text.FindSection(section);
    std::size_t count = 0;
    for (const auto& line :
         found ? text.Entries(*found) : std::span<const qaxutils::profile_engine::CProfileLine>()) {
        const auto parts = SplitEntryLine(text.TrimmedLine(line));
        if (parts.m_hasValue && FoldedNamesEqual(parts.m_name, TrimBlanks(key))) {
            ++count;
        }
    }
    return count;
}

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

bool HasAny(const std::string& text, const char* characters) {
    return text.find_first_of(characters) != std::string::npos;
}

enum class CWrite { String, Struct, DeleteKey, DeleteSection };

void CheckWrite(CWrite write, const std::string& path, const std::string& section,
                const std::string& key, const std::string& value, DWORD shortSize) {
    const CFileState before = ReadState(path, shortSize);
    const std::vector<std::string> names = SplitList(before.m_sectionNames);
    const std::vector<std::string> othersBefore =
        ReadOtherSections(path, before, names, section, shortSize);
    const auto [textBefore, form] = DecodeProfileFile(before.m_bytes);
    const bool sectionExisted = CProfileText(textBefore).FindSection(section) != nullptr;
    // Refused: names or values that would change the file's lines, and keys whose line would
    // read as a comment or a section header.
    const std::string_view trimmedKey = TrimBlanks(key);
    const bool storesValue = write == CWrite::String || write == CWrite::Struct;
    const bool valid = !HasAny(section, "\r\n") &&
                       (write == CWrite::DeleteSection || !HasAny(key, "\r\n=")) &&
                       (write != CWrite::String || !HasAny(value, "\r\n")) &&
                       (!storesValue || trimmedKey.empty() ||
                        (trimmedKey.front() != ';' && trimmedKey.front() != '['));
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const std::set<std::string> namesBefore = NamesIn(folder);
    BOOL written = FALSE;
    switch (write) {
    case CWrite::String:
        written =
            WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str());
        break;
    case CWrite::Struct:
        written = WritePrivateProfileStructA(section.c_str(), key.c_str(),
                                             const_cast<char*>(value.data()),
                                             static_cast<UINT>(value.size()), path.c_str());
        break;
    case CWrite::DeleteKey:
        written = WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, path.c_str());
        break;
    case CWrite::DeleteSection:
        written = WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, path.c_str());
        break;
    }
    // A UTF-16 file may also refuse a write whose text it cannot hold; it is never left in two
    // encodings.
    const bool refusedForEncoding = !written && form != ProfileFileForm::Narrow &&
                                    GetLastError() == ERROR_NO_UNICODE_TRANSLATION;
    FUZZ_CHECK((written != FALSE) == valid || (valid && refusedForEncoding));
    const CFileState after = ReadState(path, shortSize);
    // A write that failed or changed nothing leaves nothing beside the file either.
    if (after.m_bytes == before.m_bytes) {
        FUZZ_CHECK(NamesIn(folder) == namesBefore);
    }
    if (!written) {
        FUZZ_CHECK(after.m_bytes == before.m_bytes);
        return;
    }
    const auto decoded = DecodeProfileFile(after.m_bytes);
    FUZZ_CHECK(after.m_bytes == before.m_bytes || decoded.m_form == form);
    // The tables and index that the write moved along are what parsing the new text gives.
    int error = 0;
    const auto cached = qaxutils::profile_engine::LoadProfile(path, error);
    FUZZ_CHECK(cached && SameProfileLayout(*cached, CProfileText(decoded.m_text, decoded.m_form)));
    // Sections other than the written one read as before.
    FUZZ_CHECK(ReadOtherSections(path, after, names, section, shortSize) == othersBefore);
    // A name holding a zero byte is listed as several names; the lists then tell nothing.
    const bool namesListed = textBefore.find('\0') == std::string::npos;
    switch (write) {
    case CWrite::String:
        if (namesListed) {
            CheckNamesAfterWrite(before, after, sectionExisted, section);
        }
        FUZZ_CHECK(ReadString(path, section, key, after.m_bytes.size()) ==
                   Unquoted(TrimBlanks(value)));
        break;
    case CWrite::Struct: {
        if (namesListed) {
            CheckNamesAfterWrite(before, after, sectionExisted, section);
        }
        std::vector<char> bytes(value.size() + 1, kCanary);
        FUZZ_CHECK(GetPrivateProfileStructA(section.c_str(), key.c_str(), bytes.data(),
                                            static_cast<UINT>(value.size()), path.c_str()));
        FUZZ_CHECK(std::memcmp(bytes.data(), value.data(), value.size()) == 0);
        FUZZ_CHECK(bytes.back() == kCanary);
        break;
    }
    case CWrite::DeleteKey: {
        FUZZ_CHECK(after.m_sectionNames == before.m_sectionNames);
        const std::size_t keysBefore = CountKeys(textBefore, section, key);
        FUZZ_CHECK(CountKeys(decoded.m_text, section, key) ==
                   (keysBefore == 0 ? 0 : keysBefore - 1));
        break;
    }
    case CWrite::DeleteSection:
        if (namesListed) {
            CheckNamesAfterSectionDelete(before, after, section);
        }
        break;
    }
}

// Reads of one entry: struct decoding keeps to its buffer and leaves it alone on failure.
void CheckEntryReads(const std::string& path, const std::string& section, const std::string& key,
                     UINT structSize) {
    GetPrivateProfileIntA(section.c_str(), key.c_str(), -7, path.c_str());
    std::vector<char> bytes(structSize + 8, kCanary);
    const BOOL found = GetPrivateProfileStructA(section.c_str(), key.c_str(), bytes.data(),
                                                structSize, path.c_str());
    for (std::size_t i = found ? structSize : 0; i < bytes.size(); ++i) {
        FUZZ_CHECK(bytes[i] == kCanary);
    }
}

} // namespace

} // namespace qaxutils

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qaxutils;
    // Fields: the operation byte, the section, key and value texts, then the file's bytes. The
    // operation byte picks the write (low two bits), whether the file exists (bit 2) and the
    // short buffer size (the other bits).
    const auto [operation, section, key, value, file] = CProfileFuzzInput::Take(data, size);

    static const std::string path = ScratchFolder().File("fuzz.ini");
    std::remove(path.c_str());
    if ((operation & 4) == 0) {
        WriteFileText(path, file);
    }
    const DWORD shortSize = operation >> 3;
    CProfileText parsed{std::string(file)};
    CheckEntryReads(path, section, key, static_cast<UINT>(value.size()));
    CheckWrite(static_cast<CWrite>(operation & 3), path, section, key, value, shortSize);
    return 0;
}
