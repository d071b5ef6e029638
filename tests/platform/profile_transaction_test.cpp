// The profile write transaction and read view: several writes land in one replace or not at all,
// and one operation's reads see one state of the file.
#include "platform/control/control.h"
#include "platform/profile_transaction.h"
#include "platform/win32.h"
#include "support/file_text.h"
#include "support/profile_write_faults.h"
#include "support/temp_dir.h"

#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

using qaxutils::CProfileReadView;
using qaxutils::CProfileWriteTransaction;
using qaxutils::control::CProfileStepFault;
using qaxutils::control::ProfileFileStep;

std::string ReadValue(const std::string& file, const char* section, const char* key) {
    char value[64] = {};
    GetPrivateProfileStringA(section, key, "-", value, sizeof value, file.c_str());
    return value;
}

class ProfileTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WritePrivateProfileStringA("S", "old", "1", m_file.c_str()));
        m_before = ReadFileText(m_file);
    }

    CTempDir m_folder;
    std::string m_file = m_folder.File("p.ini");
    std::string m_before;
};

TEST_F(ProfileTransactionTest, WritesLandTogetherInOneReplaceOnCommit) {
    const CWriteFaultHook counter;
    CProfileWriteTransaction transaction(m_file.c_str());
    ASSERT_TRUE(WritePrivateProfileStringA("S", "a", "2", m_file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("T", "b", "3", m_file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("S", "old", nullptr, m_file.c_str()));
    // This thread sees the pending state; the file is untouched until the commit.
    EXPECT_EQ(ReadValue(m_file, "S", "a"), "2");
    EXPECT_EQ(ReadValue(m_file, "S", "old"), "-");
    EXPECT_EQ(ReadFileText(m_file), m_before);
    EXPECT_EQ(counter.Writes(), 0);

    ASSERT_TRUE(transaction.Commit());
    EXPECT_EQ(counter.Writes(), 1);
    EXPECT_EQ(ReadFileText(m_file), "[S]\r\na=2\r\n[T]\r\nb=3\r\n");
    // After the commit, writes go to the file at once again.
    ASSERT_TRUE(WritePrivateProfileStringA("S", "c", "4", m_file.c_str()));
    EXPECT_EQ(counter.Writes(), 2);
}

TEST_F(ProfileTransactionTest, UncommittedOrFailedTransactionsLeaveTheFileAsItWas) {
    {
        CProfileWriteTransaction transaction(m_file.c_str());
        ASSERT_TRUE(WritePrivateProfileStringA("S", "a", "2", m_file.c_str()));
    }
    EXPECT_EQ(ReadFileText(m_file), m_before);
    EXPECT_EQ(ReadValue(m_file, "S", "a"), "-");

    for (const ProfileFileStep step : {ProfileFileStep::Open, ProfileFileStep::Write,
                                       ProfileFileStep::Sync, ProfileFileStep::Rename}) {
        CProfileWriteTransaction transaction(m_file.c_str());
        ASSERT_TRUE(WritePrivateProfileStringA("S", "a", "2", m_file.c_str()));
        ASSERT_TRUE(WritePrivateProfileStringA("S", "b", "3", m_file.c_str()));
        qaxutils::control::SetProfileFaultHook(
            [step](ProfileFileStep taken) { return CProfileStepFault{taken == step ? EIO : 0}; });
        SetLastError(0);
        EXPECT_FALSE(transaction.Commit()) << static_cast<int>(step);
        EXPECT_NE(GetLastError(), 0u);
        qaxutils::control::SetProfileFaultHook({});
        EXPECT_EQ(ReadFileText(m_file), m_before) << static_cast<int>(step);
        EXPECT_EQ(ReadValue(m_file, "S", "a"), "-");
    }

    // A file in a folder that does not exist: every write and the commit fail alike.
    const std::string nowhere = m_folder.File("missing/p.ini");
    CProfileWriteTransaction transaction(nowhere.c_str());
    EXPECT_FALSE(WritePrivateProfileStringA("S", "a", "2", nowhere.c_str()));
    SetLastError(0);
    EXPECT_FALSE(transaction.Commit());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(ProfileTransactionTest, AJoinedTransactionLandsWithTheOuterOneOrStopsIt) {
    {
        CProfileWriteTransaction outer(m_file.c_str());
        ASSERT_TRUE(WritePrivateProfileStringA("S", "a", "2", m_file.c_str()));
        {
            CProfileWriteTransaction inner(m_file.c_str());
            ASSERT_TRUE(WritePrivateProfileStringA("S", "b", "3", m_file.c_str()));
            ASSERT_TRUE(inner.Commit());
        }
        EXPECT_EQ(ReadFileText(m_file), m_before);
        ASSERT_TRUE(outer.Commit());
    }
    EXPECT_EQ(ReadValue(m_file, "S", "b"), "3");
    const std::string committed = ReadFileText(m_file);

    CProfileWriteTransaction outer(m_file.c_str());
    ASSERT_TRUE(WritePrivateProfileStringA("S", "c", "4", m_file.c_str()));
    {
        CProfileWriteTransaction readsOnly(m_file.c_str());
        EXPECT_EQ(ReadValue(m_file, "S", "c"), "4");
    }
    {
        CProfileWriteTransaction halfDone(m_file.c_str());
        ASSERT_TRUE(WritePrivateProfileStringA("S", "d", "5", m_file.c_str()));
    }
    EXPECT_FALSE(outer.Commit());
    EXPECT_EQ(ReadFileText(m_file), committed);
}

TEST_F(ProfileTransactionTest, AReadViewSeesOneStateOfTheFileUntilItEnds) {
    const auto writeElsewhere = [this](const char* value) {
        std::thread([&] {
            EXPECT_TRUE(WritePrivateProfileStringA("S", "old", value, m_file.c_str()));
        }).join();
    };
    {
        const CProfileReadView view(m_file.c_str());
        EXPECT_EQ(ReadValue(m_file, "S", "old"), "1");
        writeElsewhere("2");
        EXPECT_EQ(ReadValue(m_file, "S", "old"), "1");
        // The thread's own writes are seen by its views.
        ASSERT_TRUE(WritePrivateProfileStringA("S", "new", "x", m_file.c_str()));
        EXPECT_EQ(ReadValue(m_file, "S", "old"), "2");
        EXPECT_EQ(ReadValue(m_file, "S", "new"), "x");
    }
    writeElsewhere("3");
    EXPECT_EQ(ReadValue(m_file, "S", "old"), "3");
}

} // namespace

} // namespace qaxutils
