// Runs the private-profile conformance table: each row on a fresh file in a folder of its own, a
// canary-filled buffer checked byte by byte, the last error, and the folder afterwards.
#include "support/profile_conformance_run.h"
#include "support/temp_dir.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace qaxutils {

namespace profile_conformance {
namespace {

class ProfileConformance : public testing::TestWithParam<ProfileCase> {};

} // namespace

// A failing row is named, not dumped as bytes.
void PrintTo(const ProfileCase& row, std::ostream* out) {
    *out << row.m_name;
}

namespace {

TEST_P(ProfileConformance, GivesWindowsResult) {
    const ProfileCase& row = GetParam();
    CTempDir folder;
    EXPECT_EQ(
        DescribeDifferences(row, RunRow(row, folder.Path().string(), folder.File("profile.ini"))),
        "");
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileConformance, testing::ValuesIn(kProfileCases),
                         [](const testing::TestParamInfo<ProfileCase>& param) {
                             return std::string(param.param.m_name);
                         });

} // namespace
} // namespace profile_conformance

} // namespace qaxutils
