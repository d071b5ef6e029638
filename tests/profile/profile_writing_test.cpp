#include "platform/control/control.h"
#include "profile_test_support.h"
#include "support/profile_write_faults.h"

#include <filesystem>
#include <functional>

namespace qaxutils {
namespace {

using qaxutils::control::CProfileStepFault;
using qaxutils::control::ProfileFileStep;

using WritingTest = ProfileTest;

TEST_F(WritingTest, RefusedWritesLeaveNoFile) {
    const BYTE data[4] = {1, 2, 3, 4};
    const char* file = m_file.c_str();
    CEncryptedProfile unkeyed;
    const struct {
        const char* m_name;
        LONG m_result;
    } kCases[] = {
        {"byte count 0", m_profile.WriteStruct("S", "K", data, 0, file)},
        {"byte count beyond one cipher call",
         m_profile.WriteStruct("S", "K", data, 268435441, file)},
        {"no data", m_profile.WriteStruct("S", "K", nullptr, 4, file)},
        {"no section", m_profile.WriteStruct(nullptr, "K", data, 4, file)},
        {"empty section", m_profile.WriteStruct("", "K", data, 4, file)},
        {"no key", m_profile.WriteStruct("S", nullptr, data, 4, file)},
        {"no file", m_profile.WriteStruct("S", "K", data, 4, nullptr)},
        {"no text", m_profile.WriteString("S", "K", nullptr, file)},
        {"string without section", m_profile.WriteString(nullptr, "K", "t", file)},
        {"string with empty section", m_profile.WriteString("", "K", "t", file)},
        {"int without key", m_profile.WriteInt("S", nullptr, 1, file)},
        {"int with empty section", m_profile.WriteInt("", "K", 1, file)},
        {"int without file", m_profile.WriteInt("S", "K", 1, nullptr)},
        {"unkeyed struct", unkeyed.WriteStruct("S", "K", data, 4, file)},
        {"unkeyed string", unkeyed.WriteString("S", "K", "t", file)},
        {"unkeyed int", unkeyed.WriteInt("S", "K", 1, file)},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(c.m_result, 0) << c.m_name;
    }
    EXPECT_FALSE(std::filesystem::exists(m_file));
}

TEST_F(WritingTest, RoundTripsOfStructsAndTexts) {
    Bytes large(100000);
    for (std::size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<BYTE>(i * 7 + 1);
    }
    // Six two-byte characters of the narrow encoding: 12 bytes, stored with the size 14.
    const std::string multibyte = "\xc3\xa9\xc3\xa0\xc3\xbc\xc3\xb6\xc3\xa7\xc3\xb1";
    const Bytes kCases[] = {Bytes{0}, Bytes(15, 0xAA), Bytes(16, 0xBB), Bytes(17, 0xCC), large};
    for (const Bytes& data : kCases) {
        ASSERT_NE(m_profile.WriteStruct("S", "K", data.data(), static_cast<DWORD>(data.size()),
                                        m_file.c_str()),
                  0)
            << data.size();
        EXPECT_EQ(ReadBytes("S", "K"), data) << data.size();
    }
    ASSERT_NE(m_profile.WriteString("S", "Text", multibyte.c_str(), m_file.c_str()), 0);
    EXPECT_EQ(ReadBytes("S", "Text"), BytesOf(multibyte + std::string(2, '\0')));
    ASSERT_NE(m_profile.WriteString("S", "Empty", "", m_file.c_str()), 0);
    EXPECT_EQ(ReadBytes("S", "Empty"), Bytes(2, 0));
}

TEST_F(WritingTest, RewritingWithAnotherLengthReplacesBothKeys) {
    ASSERT_NE(m_profile.WriteString("S", "K", "a longer first text", m_file.c_str()), 0);
    const std::size_t lines = ReadFileLines(m_file).size();
    ASSERT_NE(m_profile.WriteString("S", "K", "short", m_file.c_str()), 0);
    EXPECT_EQ(ReadBytes("S", "K"), BytesOf(std::string("short\0\0", 7)));
    EXPECT_EQ(ReadFileLines(m_file).size(), lines);
}

TEST_F(WritingTest, ZeroIsStoredLikeAnyInteger) {
    ASSERT_NE(m_profile.WriteInt("S", "K", 0, m_file.c_str()), 0);
    EXPECT_EQ(m_profile.ReadInt("S", "K", 77, m_file.c_str()), 0);
}

// The size key and the block land together: one replace of the file for each write.
TEST_F(WritingTest, SuccessfulWritesCostOneReplaceEach) {
    const CWriteFaultHook hook;
    ASSERT_NE(m_profile.WriteString("S", "K", "first", m_file.c_str()), 0);
    EXPECT_EQ(hook.Writes(), 1);
    ASSERT_NE(m_profile.WriteString("S", "K", "second", m_file.c_str()), 0);
    EXPECT_EQ(hook.Writes(), 2);
    ASSERT_NE(m_profile.WriteInt("S", "K", 5, m_file.c_str()), 0);
    EXPECT_EQ(hook.Writes(), 3);
}

TEST_F(WritingTest, SizeKeyThatCannotBeWrittenStopsTheWrite) {
    ASSERT_NE(m_profile.WriteString("S", "K", "old", m_file.c_str()), 0);
    const std::vector<std::string> before = ReadFileLines(m_file);
    const CWriteFaultHook hook({1});
    EXPECT_EQ(m_profile.WriteString("S", "K", "new text", m_file.c_str()), 0);
    EXPECT_EQ(hook.Writes(), 1);
    EXPECT_EQ(ReadFileLines(m_file), before);
}

TEST_F(WritingTest, FailedReplaceLeavesThePreviousEntryReadable) {
    const struct {
        const char* m_name;
        std::function<void()> m_before;
        Bytes m_readAfter;
    } kCases[] = {
        {"earlier entry",
         [this] { ASSERT_NE(m_profile.WriteString("S", "K", "old", m_file.c_str()), 0); },
         BytesOf(std::string("old\0\0", 5))},
        {"no earlier entry",
         [this] { ASSERT_NE(m_profile.WriteInt("S", "Other", 1, m_file.c_str()), 0); },
         {}},
        {"earlier size key with an empty value",
         [this] {
             ASSERT_NE(m_profile.WriteInt("S", "Other", 1, m_file.c_str()), 0);
             EditValue("S", "K_TFI_SIZE", "");
         },
         {}},
    };
    for (const ProfileFileStep step : {ProfileFileStep::Open, ProfileFileStep::Write,
                                       ProfileFileStep::Sync, ProfileFileStep::Rename}) {
        for (const auto& c : kCases) {
            const std::string name =
                std::string(c.m_name) + ", step " + std::to_string(static_cast<int>(step));
            m_file = m_folder.File("mend-" + std::to_string(&c - kCases) + "-" +
                                   std::to_string(static_cast<int>(step)) + ".ini");
            c.m_before();
            const std::vector<std::string> before = ReadFileLines(m_file);
            {
                const CWriteFaultHook hook({1}, step);
                EXPECT_EQ(m_profile.WriteString("S", "K", "a new and longer text", m_file.c_str()),
                          0)
                    << name;
                EXPECT_EQ(hook.Writes(), 1) << name;
            }
            EXPECT_EQ(ReadFileLines(m_file), before) << name;
            EXPECT_EQ(ReadBytes("S", "K"), c.m_readAfter) << name;
        }
    }
}

// Only the folder's flush fails: the file was replaced, and holds the whole new entry.
TEST_F(WritingTest, ReplaceReportedFailedAfterTheRenameLeavesTheWholeNewEntry) {
    ASSERT_NE(m_profile.WriteString("S", "K", "old", m_file.c_str()), 0);
    {
        const CWriteFaultHook hook({1}, ProfileFileStep::SyncFolder);
        EXPECT_EQ(m_profile.WriteString("S", "K", "a new and longer text", m_file.c_str()), 0);
        EXPECT_EQ(hook.Writes(), 1);
    }
    EXPECT_EQ(ReadBytes("S", "K"), BytesOf(std::string("a new and longer text\0\0", 23)));
}

TEST_F(WritingTest, FailedIntegerWriteKeepsTheEarlierValue) {
    ASSERT_NE(m_profile.WriteInt("S", "K", 5, m_file.c_str()), 0);
    const CWriteFaultHook hook({1});
    EXPECT_EQ(m_profile.WriteInt("S", "K", 6, m_file.c_str()), 0);
    EXPECT_EQ(m_profile.ReadInt("S", "K", 0, m_file.c_str()), 5);
}

} // namespace

} // namespace qaxutils
