// What the atomic replace of a profile keeps and refuses: the temporary file is never open to
// others, its name cannot be taken first, the owner, group and mode stay, read-only and
// hard-linked files are refused, and links are followed to their targets.
#include "platform/control/control.h"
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
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

namespace fs = std::filesystem;
using qaxutils::control::CProfileStepFault;
using qaxutils::control::ProfileFileStep;

const std::string kOldText = "[S]\r\nk=old\r\n";
const std::string kNewText = "[S]\r\nk=new\r\n";

struct stat StatusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status;
}

std::string ValueIn(const std::string& file) {
    char value[32] = {};
    GetPrivateProfileStringA("S", "k", "", value, sizeof value, file.c_str());
    return value;
}

class ProfileReplace : public testing::Test {
protected:
    void SetUp() override { std::ofstream(m_file, std::ios::binary) << kOldText; }
    void TearDown() override { qaxutils::control::SetProfileFaultHook({}); }

    // Lets other users into the test's folder, as a shared folder would.
    void ShareFolder(mode_t mode) { ASSERT_EQ(chmod(m_folder.Path().c_str(), mode), 0); }

    // The temporary files beside the profile while a write runs, as seen at its first write().
    std::vector<struct stat> TemporariesAtFirstWrite(const char* value) {
        std::vector<struct stat> seen;
        bool first = true;
        qaxutils::control::SetProfileFaultHook([&](ProfileFileStep step) {
            if (step == ProfileFileStep::Write && first) {
                first = false;
                for (const auto& entry : fs::directory_iterator(m_folder.Path())) {
                    const std::string name = entry.path().filename().string();
                    if (name.ends_with(".tmp")) {
                        seen.push_back(StatusOf(entry.path().string()));
                    }
                }
            }
            return CProfileStepFault{};
        });
        EXPECT_TRUE(WritePrivateProfileStringA("S", "k", value, m_file.c_str()));
        qaxutils::control::SetProfileFaultHook({});
        return seen;
    }

    COtherUsersTempDir m_folder;
    std::string m_file = m_folder.File("profile.ini");
};

// The temporary file has the final owner, group and mode before its first byte; a new profile
// gets the umask's mode.
TEST_F(ProfileReplace, TemporaryFileHasTheFinalAttributesBeforeItsFirstByte) {
    const uid_t owner = CanActAsOtherUsers() ? kOtherUser : geteuid();
    const gid_t group = CanActAsOtherUsers() ? kOtherGroup : getegid();
    ASSERT_EQ(chown(m_file.c_str(), owner, group), 0);
    ASSERT_EQ(chmod(m_file.c_str(), 0640), 0);
    const std::vector<struct stat> seen = TemporariesAtFirstWrite("new");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].st_mode & 07777, 0640u);
    EXPECT_EQ(seen[0].st_uid, owner);
    EXPECT_EQ(seen[0].st_gid, group);

    const mode_t mask = umask(027);
    fs::remove(m_file);
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "new", m_file.c_str()));
    umask(mask);
    EXPECT_EQ(StatusOf(m_file).st_mode & 07777, 0640u);
}

// Another user tries, as fast as it can, to open every temporary file in the folder: under the
// name that writes used to take, and under every name that the folder lists.
TEST_F(ProfileReplace, AnotherUserNeverOpensTheTemporaryFile) {
    SKIP_UNLESS_OTHER_USERS();
    ShareFolder(0755);
    ASSERT_EQ(chmod(m_file.c_str(), 0600), 0);
    constexpr int kWrites = 300;
    const std::string done = m_folder.File("done");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    struct Watch {
        int m_opened;
        bool m_enteredFolder;
        bool m_sawTheEnd;
    };
    CChildProcess<Watch> watcher([&] {
        close(ready[0]);
        Watch watch{0, false, false};
        if (!BecomeUser(kOtherUser, kOtherGroup)) {
            return watch;
        }
        // A watcher shut out of the folder would open nothing and prove nothing.
        watch.m_enteredFolder = access(m_folder.Path().c_str(), R_OK | X_OK) == 0;
        (void)!write(ready[1], "r", 1);
        const std::string fixedName = m_folder.File(".profile.ini.tmp");
        const auto tryOpen = [&watch](const std::string& path) {
            const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
            if (fd >= 0) {
                ++watch.m_opened;
                close(fd);
            }
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (unsigned round = 0;
             watch.m_enteredFolder && std::chrono::steady_clock::now() < deadline; ++round) {
            if (access(done.c_str(), F_OK) == 0) {
                watch.m_sawTheEnd = true;
                break;
            }
            tryOpen(fixedName);
            if (round % 8 == 0) {
                std::error_code ignored;
                for (const auto& entry : fs::directory_iterator(m_folder.Path(), ignored)) {
                    if (entry.path().filename().string().ends_with(".tmp")) {
                        tryOpen(entry.path().string());
                    }
                }
            }
        }
        return watch;
    });
    close(ready[1]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1) << "the watcher could not become the second user";
    close(ready[0]);
    for (int i = 0; i < kWrites; ++i) {
        ASSERT_TRUE(
            WritePrivateProfileStringA("S", "k", std::to_string(i).c_str(), m_file.c_str()));
    }
    std::ofstream{done};
    const Watch watch = watcher.Collect();
    ASSERT_TRUE(watch.m_enteredFolder) << "the second user cannot enter " << m_folder.Path();
    EXPECT_TRUE(watch.m_sawTheEnd) << "the watcher gave up before the writes ended";
    std::cout << "[figure] temporary files opened by another user in " << kWrites
              << " writes: " << watch.m_opened << "\n";
    EXPECT_EQ(watch.m_opened, 0);
}

// Every write takes a fresh name, created exclusively: a file or a link that another user put
// under the name that writes used to take neither stops the write nor is followed.
TEST_F(ProfileReplace, TemporaryNameCannotBeTakenFirst) {
    std::set<std::string> names;
    for (const char* value : {"a", "b", "c"}) {
        qaxutils::control::SetProfileFaultHook([&](ProfileFileStep step) {
            if (step == ProfileFileStep::Write) {
                for (const auto& entry : fs::directory_iterator(m_folder.Path())) {
                    if (entry.path().filename().string().ends_with(".tmp")) {
                        names.insert(entry.path().filename().string());
                    }
                }
            }
            return CProfileStepFault{};
        });
        EXPECT_TRUE(WritePrivateProfileStringA("S", "k", value, m_file.c_str()));
    }
    qaxutils::control::SetProfileFaultHook({});
    EXPECT_EQ(names.size(), 3u) << "each write takes a name of its own";

    SKIP_UNLESS_OTHER_USERS();
    // A shared sticky folder; the profile's owner writes, another user planted the old fixed
    // name, once as a file and once as a link to a file of the owner's.
    ShareFolder(01777);
    const std::string shared = m_folder.File("shared.ini");
    std::ofstream(shared) << kOldText;
    ASSERT_EQ(chown(shared.c_str(), kOtherUser, kOtherGroup), 0);
    const std::string planted = m_folder.File(".shared.ini.tmp");
    const std::string victim = m_folder.File("victim");
    std::ofstream(victim) << "victim";
    ASSERT_EQ(chown(victim.c_str(), kOtherUser, kOtherGroup), 0);
    for (bool asLink : {false, true}) {
        SCOPED_TRACE(asLink ? "link" : "file");
        fs::remove(planted);
        if (asLink) {
            fs::create_symlink(victim, planted);
            ASSERT_EQ(lchown(planted.c_str(), kThirdUser, kThirdGroup), 0);
        } else {
            std::ofstream(planted) << "planted";
            ASSERT_EQ(chown(planted.c_str(), kThirdUser, kThirdGroup), 0);
        }
        const bool written = RunInChildProcess<bool>([&] {
            return BecomeUser(kOtherUser, kOtherGroup) &&
                   WritePrivateProfileStringA("S", "k", asLink ? "link" : "file", shared.c_str()) !=
                       FALSE;
        });
        EXPECT_TRUE(written);
        EXPECT_EQ(ValueIn(shared), asLink ? "link" : "file");
        EXPECT_EQ(ReadFileText(victim), "victim");
    }
}

// Root writing a user's private profile leaves it the user's, so that the user still reads it.
TEST_F(ProfileReplace, RootKeepsTheUsersOwnershipAndMode) {
    SKIP_UNLESS_OTHER_USERS();
    ShareFolder(0755);
    ASSERT_EQ(chown(m_file.c_str(), kOtherUser, kOtherGroup), 0);
    ASSERT_EQ(chmod(m_file.c_str(), 0600), 0);
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "new", m_file.c_str()));
    const struct stat status = StatusOf(m_file);
    EXPECT_EQ(status.st_uid, kOtherUser);
    EXPECT_EQ(status.st_gid, kOtherGroup);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    struct Seen {
        char m_value[8];
    };
    const Seen seen = RunInChildProcess<Seen>([&] {
        Seen result{};
        if (BecomeUser(kOtherUser, kOtherGroup)) {
            GetPrivateProfileStringA("S", "k", "", result.m_value, sizeof result.m_value,
                                     m_file.c_str());
        }
        return result;
    });
    EXPECT_STREQ(seen.m_value, "new");
}

// As Windows refuses a file with the read-only attribute to every user, a profile that nobody
// may write is refused, root included; and a file that the writer may not write, or could only
// replace by making it its own, is refused as well. Nothing changes on disk.
TEST_F(ProfileReplace, FilesTheWriterMayNotWriteAreRefused) {
    struct Case {
        const char* m_name;
        mode_t m_mode;
        bool m_ownedByOther;
    };
    for (const Case& c : {Case{"read-only", 0444, false}, Case{"nobody may write", 0000, false},
                          Case{"another user's, readable", 0644, true},
                          Case{"another user's, group-writable", 0664, true}}) {
        SCOPED_TRACE(c.m_name);
        if (c.m_ownedByOther && !CanActAsOtherUsers()) {
            std::cout << "skipped without root: " << c.m_name << "\n";
            continue;
        }
        std::ofstream(m_file, std::ios::binary | std::ios::trunc) << kOldText;
        ShareFolder(0777);
        if (c.m_ownedByOther) {
            ASSERT_EQ(chown(m_file.c_str(), kOtherUser, kThirdGroup), 0);
        }
        ASSERT_EQ(chmod(m_file.c_str(), c.m_mode), 0);
        struct Outcome {
            BOOL m_written;
            BOOL m_deleted;
            DWORD m_error;
        };
        const Outcome outcome = RunInChildProcess<Outcome>([&] {
            // The refusal counts only from a user who can read the profile.
            if (c.m_ownedByOther &&
                (!BecomeUser(kThirdUser, kThirdGroup) || access(m_file.c_str(), R_OK) != 0)) {
                return Outcome{TRUE, TRUE, 0};
            }
            const BOOL written = WritePrivateProfileStringA("S", "k", "new", m_file.c_str());
            const DWORD error = GetLastError();
            return Outcome{
                written, WritePrivateProfileStringA("S", nullptr, nullptr, m_file.c_str()), error};
        });
        EXPECT_FALSE(outcome.m_written);
        EXPECT_FALSE(outcome.m_deleted);
        EXPECT_EQ(outcome.m_error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(StatusOf(m_file).st_mode & 07777, c.m_mode);
        ASSERT_EQ(chown(m_file.c_str(), geteuid(), getegid()), 0);
        ASSERT_EQ(chmod(m_file.c_str(), 0644), 0);
        EXPECT_EQ(ReadFileText(m_file), kOldText);
    }
}

// A write through a symbolic link writes the link's target, creating it where it does not exist,
// and the link stays a link.
TEST_F(ProfileReplace, LinksAreFollowedToTheirTargets) {
    struct Case {
        const char* m_name;
        std::vector<std::pair<std::string, std::string>> m_links; // link, what it points to
        std::string m_target;
        bool m_targetExists;
    };
    fs::create_directory(m_folder.Path() / "sub");
    const std::string absoluteTarget = m_folder.File("sub/absolute.ini");
    for (const Case& c : {
             Case{"dangling", {{"link.ini", "missing.ini"}}, "missing.ini", false},
             Case{"dangling into a folder", {{"link.ini", "sub/new.ini"}}, "sub/new.ini", false},
             Case{"dangling, absolute", {{"link.ini", absoluteTarget}}, "sub/absolute.ini", false},
             Case{"chain",
                  {{"link.ini", "sub/second"}, {"sub/second", "../third"}, {"third", "end.ini"}},
                  "end.ini",
                  false},
             Case{"to an existing file", {{"link.ini", "profile.ini"}}, "profile.ini", true},
         }) {
        SCOPED_TRACE(c.m_name);
        for (const auto& [link, destination] : c.m_links) {
            fs::remove(m_folder.Path() / link);
            fs::create_symlink(destination, m_folder.Path() / link);
        }
        const std::string link = m_folder.File("link.ini");
        const std::string target = m_folder.File(c.m_target);
        EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "new", link.c_str()));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(ReadFileText(target), kNewText);
        EXPECT_EQ(ValueIn(link), "new");
        EXPECT_EQ(LeftoversBeside(target), 0u);
        if (!c.m_targetExists) {
            fs::remove(target);
        }
    }
}

// A file of several names would be split by the replace (the other names keeping the old text),
// and a link that cannot lead anywhere would be replaced by a file: both are refused.
TEST_F(ProfileReplace, HardLinksAndLinkLoopsAreRefused) {
    const std::string other = m_folder.File("other-name.ini");
    ASSERT_EQ(link(m_file.c_str(), other.c_str()), 0);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "new", m_file.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(ReadFileText(m_file), kOldText);
    EXPECT_EQ(StatusOf(other).st_ino, StatusOf(m_file).st_ino);

    const std::string loop = m_folder.File("loop.ini");
    fs::create_symlink("loop.ini", loop);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "new", loop.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(fs::is_symlink(loop));
}

// As the kernel does for opens: in a sticky folder that everyone may write, another user's link
// is not followed (it could lead a root writer anywhere).
TEST_F(ProfileReplace, AnotherUsersLinkInASharedFolderIsNotFollowed) {
    SKIP_UNLESS_OTHER_USERS();
    ShareFolder(01777);
    const std::string link = m_folder.File("link.ini");
    fs::create_symlink("elsewhere.ini", link);
    ASSERT_EQ(lchown(link.c_str(), kOtherUser, kOtherGroup), 0);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "new", link.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(fs::exists(m_folder.File("elsewhere.ini")));
}

} // namespace
} // namespace qaxutils
