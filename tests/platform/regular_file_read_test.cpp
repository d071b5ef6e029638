#include "platform/posix/kernel/regular_file_read.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

using posix::DescribeRegularFileError;
using posix::ReadRegularFile;

TEST(RegularFileRead, ReadsRegularFilesWholeAndRefusesTheRestWithoutBlocking) {
    const CTempDir folder;
    constexpr std::uint64_t kLimit = 16;
    std::ofstream(folder.File("exact")) << std::string(kLimit, 'x');
    std::ofstream(folder.File("over")) << std::string(kLimit + 1, 'x');
    std::ofstream(folder.File("empty"));
    std::filesystem::create_symlink("exact", folder.File("link"));
    std::filesystem::create_symlink("missing", folder.File("dangling"));
    std::filesystem::create_directory(folder.File("folder"));
    // Opened for reading without a writer, a FIFO would block for ever.
    ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
    const struct {
        std::string m_path;
        int m_error;
        std::size_t m_bytes;
    } kCases[] = {
        {folder.File("exact"), 0, kLimit},
        {folder.File("link"), 0, kLimit},
        {folder.File("empty"), 0, 0},
        {folder.File("over"), EFBIG, 0},
        {folder.File("missing"), ENOENT, 0},
        {folder.File("dangling"), ENOENT, 0},
        {folder.File("folder"), EISDIR, 0},
        {folder.File("fifo"), EINVAL, 0},
        {"/dev/zero", EINVAL, 0},
        {"/dev/null", EINVAL, 0},
    };
    for (const auto& c : kCases) {
        const auto read = ReadRegularFile(c.m_path, kLimit);
        EXPECT_EQ(read.m_error, c.m_error) << c.m_path;
        EXPECT_EQ(read.m_bytes.size(), c.m_bytes) << c.m_path;
    }
    EXPECT_EQ(ReadRegularFile(folder.File("exact"), kLimit).m_bytes, std::string(kLimit, 'x'));
}

TEST(RegularFileRead, FilesThatReportNoSizeAreReadToTheirEndWithinTheLimit) {
    // /proc files are regular files of size 0 whatever they hold.
    const auto whole = ReadRegularFile("/proc/self/status", 1 << 20);
    EXPECT_EQ(whole.m_error, 0);
    EXPECT_NE(whole.m_bytes.find("Name:"), std::string::npos);
    const auto cut = ReadRegularFile("/proc/self/status", 8);
    EXPECT_EQ(cut.m_error, EFBIG);
    EXPECT_TRUE(cut.m_bytes.empty());
}

TEST(RegularFileRead, FailuresAreDescribedInWords) {
    EXPECT_EQ(DescribeRegularFileError(EINVAL, 16), "not a regular file");
    EXPECT_EQ(DescribeRegularFileError(EFBIG, 4096), "larger than 4096 bytes");
    EXPECT_EQ(DescribeRegularFileError(ENOENT, 16), "No such file or directory");
}

} // namespace
} // namespace qaxutils
