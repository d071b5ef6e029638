// Runs the private-profile conformance table: each row on a fresh file, a canary-filled buffer
// checked byte by byte, and the file's text afterwards.
#include "platform/win32.h"
#include "profile_conformance_cases.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace profile_conformance {
namespace {

constexpr char kCanary = '\xCC';
constexpr std::size_t kCanaryBytes = 16;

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

class ProfileConformance : public testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileConformance, GivesWindowsResult) {
    const ProfileCase& row = GetParam();
    CTempDir folder;
    const std::string file = folder.File("profile.ini");
    if (row.m_fileText) {
        std::ofstream(file, std::ios::binary) << *row.m_fileText;
    }
    std::vector<char> buffer(row.m_size + kCanaryBytes, kCanary);

    EXPECT_EQ(RunCall(row, buffer, file.c_str()), row.m_result);

    const std::string_view got(buffer.data(), buffer.size());
    EXPECT_EQ(Printable(got.substr(0, row.m_buffer.size())), Printable(row.m_buffer));
    const std::size_t overrun = got.find_first_not_of(kCanary, row.m_buffer.size());
    EXPECT_EQ(overrun, std::string_view::npos) << "byte " << overrun << " after the result";

    const auto expected = row.m_fileAfter ? row.m_fileAfter : row.m_fileText;
    const auto after = ReadFileIfPresent(file);
    ASSERT_EQ(after.has_value(), expected.has_value());
    if (after) {
        EXPECT_EQ(Printable(*after), Printable(*expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileConformance, testing::ValuesIn(kProfileCases),
                         [](const testing::TestParamInfo<ProfileCase>& param) {
                             return std::string(param.param.m_name);
                         });

} // namespace
} // namespace profile_conformance
