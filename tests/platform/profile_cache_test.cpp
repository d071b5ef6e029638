// The parse cache of profile files: an unchanged file is parsed once, any change is seen, and
// large or binary files are read and rewritten without losing a byte.
#include "platform/control/control.h"
#include "platform/win32.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

using qaxutils::control::ProfileParseCount;

// Written by another program a while ago: the cache may trust its time stamp.
void WriteOldFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) -
                                               std::chrono::seconds(10));
}

std::string SectionOf(int entries) {
    std::string text = "[Big]\r\n";
    for (int i = 0; i < entries; ++i) {
        text += "key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    }
    return text;
}

TEST(ProfileCache, ListingThenReadingEveryEntryParsesOnce) {
    CTempDir folder;
    const std::string file = folder.File("big.ini");
    WriteOldFile(file, SectionOf(1000));
    const auto before = ProfileParseCount();

    std::vector<char> list(64 * 1024);
    ASSERT_GT(GetPrivateProfileSectionA("Big", list.data(), static_cast<DWORD>(list.size()),
                                        file.c_str()),
              0u);
    for (int i = 0; i < 1000; ++i) {
        const std::string key = "KEY" + std::to_string(i);
        ASSERT_EQ(GetPrivateProfileIntA("big", key.c_str(), -1, file.c_str()),
                  static_cast<UINT>(i));
    }
    EXPECT_EQ(ProfileParseCount() - before, 1u);
}

TEST(ProfileCache, SeesChangesFromOutsideAndServesItsOwnWrites) {
    CTempDir folder;
    const std::string file = folder.File("p.ini");
    WriteOldFile(file, "[S]\r\nk=1\r\n");
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", -1, file.c_str()), 1u);

    // Same size, same inode: only the modification time tells.
    WriteOldFile(file, "[S]\r\nk=2\r\n");
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) +
                                               std::chrono::seconds(5));
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", -1, file.c_str()), 2u);

    std::filesystem::remove(file);
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", -1, file.c_str()), static_cast<UINT>(-1));

    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "3", file.c_str()));
    const auto afterWrite = ProfileParseCount();
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", -1, file.c_str()), 3u);
    EXPECT_EQ(ProfileParseCount(), afterWrite);
}

TEST(ProfileCache, BinaryAndLongLinesAreKeptOnRewrite) {
    CTempDir folder;
    const std::string file = folder.File("garbage.ini");
    std::mt19937 random(7);
    std::string garbage(1 << 20, '\0');
    for (char& c : garbage) {
        c = static_cast<char>(random());
    }
    const std::string longLine(4 << 20, 'x'); // one line, no break, no "="
    const std::string text = garbage + "\r\n[S]\r\n" + longLine + "\r\n" + garbage;
    WriteOldFile(file, text);

    char value[16] = {};
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "none", value, sizeof value, file.c_str()), 4u);
    ASSERT_TRUE(WritePrivateProfileStringA("New", "k", "v", file.c_str()));
    const std::string after = ReadFileText(file);
    ASSERT_GT(after.size(), text.size());
    EXPECT_TRUE(after.compare(0, text.size(), text) == 0);
    EXPECT_EQ(GetPrivateProfileStringA("new", "K", "", value, sizeof value, file.c_str()), 1u);
}

// Another process's completed write is seen by the very next read, however fast it follows the
// reads before it: a write through the layer (a new file of the same size), and a rewrite in place
// of the same size that puts the old modification time back.
TEST(ProfileCache, AnotherProcessesWriteIsSeenAtOnce) {
    CTempDir folder;
    const std::string file = folder.File("shared.ini");
    WriteOldFile(file, "[S]\r\nk=0000\r\n");
    const auto read = [&] {
        char value[16] = {};
        GetPrivateProfileStringA("S", "k", "", value, sizeof value, file.c_str());
        return std::string(value);
    };
    ASSERT_EQ(read(), "0000");
    for (int round = 1; round <= 40; ++round) {
        char value[8];
        std::snprintf(value, sizeof value, "%04d", round);
        const bool inPlace = round % 2 == 0;
        CChildProcess<int>([&] {
            if (!inPlace) {
                return WritePrivateProfileStringA("S", "k", value, file.c_str()) ? 0 : 1;
            }
            struct stat before {};
            const int fd = ::open(file.c_str(), O_WRONLY);
            const std::string text = std::string("[S]\r\nk=") + value + "\r\n";
            const bool rewritten =
                fd >= 0 && ::fstat(fd, &before) == 0 &&
                ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            const bool timesKept = rewritten && ::futimens(fd, times) == 0;
            ::close(fd);
            return timesKept ? 0 : 1;
        }).Collect();
        EXPECT_EQ(read(), value) << "round " << round;
    }
}

// One byte through the pipe within a deadline.
bool PassByte(int sendTo, int receiveFrom) {
    char byte = 1;
    pollfd ready{receiveFrom, POLLIN, 0};
    return (sendTo < 0 || ::write(sendTo, &byte, 1) == 1) &&
           (receiveFrom < 0 ||
            (::poll(&ready, 1, 10000) == 1 && ::read(receiveFrom, &byte, 1) == 1));
}

// After this process's own write the cache trusts the file's status alone (the write stamped
// its modification time); a rewrite in place of the same size by another process right after it,
// well within one tick of the file-time clock, with or without the written time put back, is
// still seen. The other process waits, already started, for each round's signal.
TEST(ProfileCache, RewriteInPlaceRightAfterOurOwnWriteIsSeen) {
    CTempDir folder;
    const std::string file = folder.File("shared.ini");
    constexpr int kRounds = 40;
    const auto theirs = [](int round) { return std::to_string(5000 + round); };
    int go[2];
    int done[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(done), 0);
    CChildProcess<int> other([&] {
        for (int round = 1; round <= kRounds; ++round) {
            if (!PassByte(-1, go[0])) {
                return 1;
            }
            struct stat before {};
            const int fd = ::open(file.c_str(), O_WRONLY);
            const std::string text = "[S]\r\nk=" + theirs(round) + "\r\n";
            const bool rewritten =
                fd >= 0 && ::fstat(fd, &before) == 0 &&
                ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            const bool kept = rewritten && (round % 2 != 0 || ::futimens(fd, times) == 0);
            ::close(fd);
            if (!kept || !PassByte(done[1], -1)) {
                return 2;
            }
        }
        return 0;
    });
    const auto read = [&] {
        char value[16] = {};
        GetPrivateProfileStringA("S", "k", "", value, sizeof value, file.c_str());
        return std::string(value);
    };
    for (int round = 1; round <= kRounds; ++round) {
        const std::string ours = std::to_string(1000 + round);
        ASSERT_TRUE(WritePrivateProfileStringA("S", "k", ours.c_str(), file.c_str()));
        ASSERT_EQ(read(), ours);
        ASSERT_TRUE(PassByte(go[1], done[0]));
        EXPECT_EQ(read(), theirs(round)) << "round " << round;
    }
    EXPECT_EQ(other.Collect(), 0);
    for (int end : {go[0], go[1], done[0], done[1]}) {
        ::close(end);
    }
}

} // namespace

} // namespace qaxutils
