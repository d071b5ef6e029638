// Runs the private-profile conformance table against the system's own profile operations: each row
// on a fresh file, a canary-filled buffer checked byte by byte, and the file's text afterwards.
#include "host_check.h"
#include "platform/profile_conformance_cases.h"
#include "scratch_folder.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>

namespace profile_conformance {
namespace {

constexpr char kCanary = '\xCC';
constexpr std::size_t kCanaryBytes = 16;

std::optional<std::string> ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Printable(std::string_view bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            text.push_back(static_cast<char>(c));
        } else {
            static constexpr char kDigits[] = "0123456789ABCDEF";
            text += "\\x";
            text.push_back(kDigits[c >> 4]);
            text.push_back(kDigits[c & 0x0F]);
        }
    }
    return text;
}

DWORD RunCall(const ProfileCase& row, std::vector<char>& buffer, const char* file) {
    char* data = buffer.data();
    switch (row.m_call) {
    case ProfileCall::SectionNames:
        return GetPrivateProfileSectionNamesA(data, row.m_size, file);
    case ProfileCall::Section:
        return GetPrivateProfileSectionA(row.m_section, data, row.m_size, file);
    case ProfileCall::String:
        return GetPrivateProfileStringA(row.m_section, row.m_key, row.m_text, data, row.m_size,
                                        file);
    case ProfileCall::Int:
        return GetPrivateProfileIntA(row.m_section, row.m_key, row.m_default, file);
    case ProfileCall::Struct:
        return static_cast<DWORD>(
            GetPrivateProfileStructA(row.m_section, row.m_key, data, row.m_size, file));
    case ProfileCall::WriteString:
        return static_cast<DWORD>(
            WritePrivateProfileStringA(row.m_section, row.m_key, row.m_text, file));
    case ProfileCall::WriteStruct:
        return static_cast<DWORD>(WritePrivateProfileStructA(
            row.m_section, row.m_key, const_cast<char*>(row.m_bytes.data()), row.m_size, file));
    }
    return 0;
}

// One row: every observation that differs from the table, as text; empty when the row passes.
std::string RunRow(const ProfileCase& row, const std::string& file) {
    DeleteFileA(file.c_str());
    if (row.m_fileText) {
        std::ofstream(file, std::ios::binary) << *row.m_fileText;
    }
    std::vector<char> buffer(row.m_size + kCanaryBytes, kCanary);
    std::string differences;
    const DWORD result = RunCall(row, buffer, file.c_str());
    if (result != row.m_result) {
        differences +=
            " result " + std::to_string(result) + " (table " + std::to_string(row.m_result) + ")";
    }
    const std::string_view got(buffer.data(), buffer.size());
    if (got.substr(0, row.m_buffer.size()) != row.m_buffer) {
        differences += " buffer \"" + Printable(got.substr(0, row.m_buffer.size())) +
                       "\" (table \"" + Printable(row.m_buffer) + "\")";
    }
    const std::size_t overrun = got.find_first_not_of(kCanary, row.m_buffer.size());
    if (overrun != std::string_view::npos) {
        differences += " byte " + std::to_string(overrun) + " written after the result";
    }
    const auto expected = row.m_fileAfter ? row.m_fileAfter : row.m_fileText;
    const auto after = ReadFileText(file);
    if (after.has_value() != expected.has_value() ||
        (after && std::string_view(*after) != *expected)) {
        differences += " file \"" + (after ? Printable(*after) : std::string("(none)")) +
                       "\" (table \"" + (expected ? Printable(*expected) : "(none)") + "\")";
    }
    return differences;
}

// Rows where Wine's profile operations are known to differ from the table, with the reason. A row
// listed here must still differ: a listed row that passes means the list is out of date.
struct SWineDifference {
    std::string_view m_name;
    const char* m_reason;
};
constexpr SWineDifference kWineDifferences[] = {
    {"NamesExactFit",
     "Windows returns size - 2 here and closes the list with two zeros; Wine writes only one"},
    {"SectionExactFit",
     "Wine returns size - 2 as Windows does for section names; for a section it is not "
     "verified on Windows, and the documented count is kept"},
    {"NamesOneShort", "Wine leaves the second closing zero of a cut list unwritten; Windows "
                      "writes both"},
    {"NamesCutInFirstName", "as NamesOneShort"},
    {"NamesSizeTwo", "as NamesOneShort"},
    {"IntNoDigitsIsZero",
     "Wine reads a 0x prefix as hexadecimal; the documented rule is decimal digits"},
    {"StructBadChecksum", "Wine decodes into the caller's buffer before it checks the value"},
    {"StructSizeTooSmall", "as StructBadChecksum"},
    {"StructNotHex", "as StructBadChecksum"},
    {"WriteTrimsNames", "Wine trims only leading blanks of the names it writes"},
    {"WriteAddsKeyAtEndOfSection",
     "Wine rewrites the whole file from its model and drops blank lines; Windows edits the text"},
    {"WriteKeepsOtherLineBreaks", "Wine rewrites every line end as CRLF"},
};

const SWineDifference* FindWineDifference(std::string_view name) {
    for (const SWineDifference& difference : kWineDifferences) {
        if (difference.m_name == name) {
            return &difference;
        }
    }
    return nullptr;
}

} // namespace
} // namespace profile_conformance

int main() {
    using namespace profile_conformance;
    char folder[MAX_PATH];
    CHECK(MakeScratchFolder(folder), "cannot make a scratch folder");
    const std::string file = std::string(folder) + "\\profile.ini";
    for (const ProfileCase& row : kProfileCases) {
        const std::string differences = RunRow(row, file);
        if (const SWineDifference* known = FindWineDifference(row.m_name)) {
            CHECK(!differences.empty(), "%s: listed as a Wine difference but passes", row.m_name);
            std::printf("%s: known Wine difference (%s):%s\n", row.m_name, known->m_reason,
                        differences.c_str());
            continue;
        }
        CHECK(differences.empty(), "%s:%s", row.m_name, differences.c_str());
    }
    return ReportChecks();
}
