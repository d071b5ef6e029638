// The writers' lock of a profile: nobody who may only read the profile can take it, a writer that
// holds it too long makes the others give up with ERROR_SHARING_VIOLATION instead of hanging, a
// lock file planted by another user or linked to another file is replaced or refused at once, and
// no write leaves the lock file it made.
#include "platform/control/control.h"
#include "platform/posix/profile/engine/profile_write_lock.h"
#include "platform/profile_transaction.h"
#include "platform/win32.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/other_user.h"
#include "support/profile_leftovers.h"
#include "support/temp_dir.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <signal.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

using namespace std::chrono_literals;

const std::string kOldText = "[S]\r\nk=old\r\n";
constexpr auto kHang = 3s; // far beyond any write here: a write still running then hangs

struct CWriteOutcome {
    BOOL m_written;
    DWORD m_error;
    long long m_milliseconds;
};

// One write in a child process, which may first become another user; nothing when it hangs.
std::optional<CWriteOutcome> WriteInChild(const std::string& file, std::optional<uid_t> user = {},
                                          gid_t group = 0) {
    CChildProcess<CWriteOutcome> child([&] {
        if (user && !BecomeUser(*user, group)) {
            return CWriteOutcome{FALSE, 0, -1};
        }
        const auto start = std::chrono::steady_clock::now();
        const BOOL written = WritePrivateProfileStringA("S", "k", "new", file.c_str());
        const DWORD error = GetLastError();
        return CWriteOutcome{written, error,
                             std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count()};
    });
    return child.CollectWithin(kHang);
}

class ProfileLock : public testing::Test {
protected:
    void SetUp() override {
        std::ofstream(m_file, std::ios::binary) << kOldText;
        ASSERT_EQ(chmod(m_folder.Path().c_str(), 0755), 0);
    }
    void TearDown() override {
        qaxutils::control::SetProfileLockWait(qaxutils::profile_engine::kDefaultProfileLockWait);
    }

    COtherUsersTempDir m_folder;
    std::string m_file = m_folder.File("profile.ini");
    std::string m_lockFile = m_folder.File(".profile.ini.lock");
};

// Every lock a reader can take: on the folder (the old writers' lock), on the profile itself
// (flock and a POSIX read lock). The write goes through at once.
TEST_F(ProfileLock, LocksAReaderCanTakeDoNotStallTheWriter) {
    const int folder = open(m_folder.Path().c_str(), O_RDONLY | O_DIRECTORY);
    const int profile = open(m_file.c_str(), O_RDONLY);
    const int lockedProfile = open(m_file.c_str(), O_RDONLY);
    ASSERT_GE(folder, 0);
    ASSERT_GE(profile, 0);
    ASSERT_EQ(flock(folder, LOCK_EX), 0);
    ASSERT_EQ(flock(profile, LOCK_EX), 0);
    struct flock range {};
    range.l_type = F_RDLCK;
    range.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(lockedProfile, F_SETLK, &range), 0);
    const std::optional<CWriteOutcome> outcome = WriteInChild(m_file);
    ASSERT_TRUE(outcome) << "the write hung behind a reader's lock";
    EXPECT_TRUE(outcome->m_written);
    close(folder);
    close(profile);
    close(lockedProfile);
}

// The lock file is the profile owner's alone while a writer holds it: another user who may read
// the profile cannot even open it. It goes with the writer.
TEST_F(ProfileLock, OnlyThoseWhoMayWriteCanOpenTheLockFileWhileItIsHeld) {
    {
        CProfileWriteTransaction holder(m_file.c_str());
        ASSERT_TRUE(holder.Begin());
        struct stat status {};
        ASSERT_EQ(stat(m_lockFile.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0200u);
        EXPECT_EQ(status.st_uid, geteuid());
        // Only a user who may read the profile shows that reading is not enough.
        if (CanActAsOtherUsers() && FolderOtherUsersReach()) {
            ASSERT_EQ(chmod(m_file.c_str(), 0644), 0);
            const int opened = RunInChildProcess<int>([&] {
                if (!BecomeUser(kOtherUser, kOtherGroup) || access(m_file.c_str(), R_OK) != 0) {
                    return -2;
                }
                const int forWriting = open(m_lockFile.c_str(), O_WRONLY | O_NONBLOCK);
                const int forReading = open(m_lockFile.c_str(), O_RDONLY | O_NONBLOCK);
                return (forWriting >= 0 ? 1 : 0) + (forReading >= 0 ? 1 : 0);
            });
            EXPECT_EQ(opened, 0);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(m_lockFile));
}

// Held as a writer holds it: the lock file made as a writer makes it, and locked.
TEST_F(ProfileLock, WriterHoldingTheLockMakesOthersGiveUpAfterTheWait) {
    const int held = open(m_lockFile.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0200);
    ASSERT_GE(held, 0);
    ASSERT_EQ(fchmod(held, 0200), 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    qaxutils::control::SetProfileLockWait(300ms);
    const std::optional<CWriteOutcome> outcome = WriteInChild(m_file);
    ASSERT_TRUE(outcome) << "the write hung behind the held lock";
    EXPECT_FALSE(outcome->m_written);
    EXPECT_EQ(outcome->m_error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_GE(outcome->m_milliseconds, 300);
    std::cout << "[figure] write behind a held lock (300 ms wait) gave up after: "
              << outcome->m_milliseconds << " ms\n";
    EXPECT_EQ(ReadFileText(m_file), kOldText);
    close(held);
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "new", m_file.c_str()));
}

// No write leaves its lock file: not one that replaced the profile, nor one that changed nothing
// or failed. A lock file that a killed writer left (marked as in the middle of a replace, with
// its temporary file) is harmless: the next write takes it, clears what it marks, and removes it.
TEST_F(ProfileLock, NoWriteLeavesALockFileAndAKilledWritersIsCleared) {
    const std::set<std::string> profileAlone{"profile.ini"};
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "old", m_file.c_str()));
    EXPECT_EQ(NamesIn(m_folder.Path()), profileAlone) << "after a write that changed nothing";
    // UTF-16 with an odd last byte: no write could give the file back unchanged.
    WriteFileText(m_file, "\xFF\xFE[\0S\0]\0!");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "new", m_file.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_EQ(NamesIn(m_folder.Path()), profileAlone) << "after a write that failed";
    WriteFileText(m_file, kOldText);
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "new", m_file.c_str()));
    EXPECT_EQ(NamesIn(m_folder.Path()), profileAlone) << "after a write that replaced the file";

    const pid_t killed = fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        CProfileWriteTransaction holder(m_file.c_str());
        // What a writer killed in the middle of its replace leaves: its mark and its temporary.
        const int lock = holder.Begin() ? open(m_lockFile.c_str(), O_WRONLY) : -1;
        WriteFileText(m_folder.File(".profile.ini.left0killed0.tmp"), "[S]\r\nk=half");
        if (lock >= 0 && ftruncate(lock, 1) == 0) {
            ::kill(getpid(), SIGKILL);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was not killed: wait status " << status;
    EXPECT_TRUE(std::filesystem::exists(m_lockFile)) << "a killed writer's lock file";
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "after", m_file.c_str()));
    EXPECT_EQ(NamesIn(m_folder.Path()), profileAlone) << "after the write that followed a kill";
}

// A lock file name that is a second hard link of another file (one the user keeps, mode 0200 as a
// lock file has, held locked by its program) is no lock: the write neither waits for that file
// nor marks, truncates or changes it in any other way.
TEST_F(ProfileLock, ALockFileWithASecondLinkIsRefusedAndItsFileKept) {
    const std::string kept = m_folder.File("kept.data");
    WriteFileText(kept, "kept data");
    ASSERT_EQ(chmod(kept.c_str(), 0200), 0);
    ASSERT_EQ(link(kept.c_str(), m_lockFile.c_str()), 0);
    const int held = open(kept.c_str(), O_WRONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    struct stat before {};
    ASSERT_EQ(stat(kept.c_str(), &before), 0);
    qaxutils::control::SetProfileLockWait(300ms);

    const std::optional<CWriteOutcome> outcome = WriteInChild(m_file);
    ASSERT_TRUE(outcome) << "the write hung behind the linked file";
    EXPECT_TRUE(outcome->m_written)
        << "error " << outcome->m_error << " after " << outcome->m_milliseconds << " ms";
    EXPECT_EQ(ReadFileText(m_file), "[S]\r\nk=new\r\n");
    close(held);
    struct stat after {};
    ASSERT_EQ(stat(kept.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    ASSERT_EQ(chmod(kept.c_str(), 0600), 0);
    EXPECT_EQ(ReadFileText(kept), "kept data");
}

// In a shared sticky folder another user creates the lock file of a profile first, open to all,
// and holds it. A writer who cannot remove it is refused at once; root puts a fresh one in its
// place and writes.
TEST_F(ProfileLock, PlantedLockFileIsRefusedAtOnceOrReplaced) {
    SKIP_UNLESS_OTHER_USERS();
    ASSERT_EQ(chmod(m_folder.Path().c_str(), 01777), 0);
    const std::string file = m_folder.File("new.ini");
    const std::string lockFile = m_folder.File(".new.ini.lock");
    const int planted = open(lockFile.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(planted, 0);
    ASSERT_EQ(fchown(planted, kThirdUser, kThirdGroup), 0);
    ASSERT_EQ(fchmod(planted, 0666), 0);
    ASSERT_EQ(flock(planted, LOCK_EX), 0);

    const std::optional<CWriteOutcome> refused = WriteInChild(file, kOtherUser, kOtherGroup);
    ASSERT_TRUE(refused) << "the write hung behind a planted lock";
    EXPECT_FALSE(refused->m_written);
    EXPECT_EQ(refused->m_error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_LT(refused->m_milliseconds, 1000);
    std::cout << "[figure] write behind a planted lock file refused after: "
              << refused->m_milliseconds << " ms\n";

    const std::optional<CWriteOutcome> byRoot = WriteInChild(file);
    ASSERT_TRUE(byRoot);
    EXPECT_TRUE(byRoot->m_written);
    close(planted);
}

} // namespace
} // namespace qaxutils
