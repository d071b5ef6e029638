// Runs the private-profile conformance table: each row on a fresh file, a canary-filled buffer
// checked byte by byte, and the file's text afterwards.
#include "support/profile_conformance_run.h"
#include "support/temp_dir.h"

#include <string>

#include <gtest/gtest.h>

namespace qaxutils {

namespace profile_conformance {
namespace {

class ProfileConformance : public testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileConformance, GivesWindowsResult) {
    const ProfileCase& row = GetParam();
    CTempDir folder;
    EXPECT_EQ(DescribeDifferences(row, RunRow(row, folder.File("profile.ini"))), "");
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileConformance, testing::ValuesIn(kProfileCases),
                         [](const testing::TestParamInfo<ProfileCase>& param) {
                             return std::string(param.param.m_name);
                         });

} // namespace
} // namespace profile_conformance

} // namespace qaxutils
