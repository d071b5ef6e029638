// The parse cache of profile files: an unchanged file is parsed once, any change is seen, and
// large or binary files are read and rewritten without losing a byte.
#include "platform/control/control.h"
#include "platform/win32.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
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

} // namespace

} // namespace qaxutils
