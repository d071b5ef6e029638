// Profile writes under failing file-system steps and killed writers: the file is always whole,
// holding the old or the new text.
#include "platform/control/control.h"
#include "platform/win32.h"
#include "support/file_text.h"
#include "support/profile_leftovers.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

using qaxutils::control::CProfileStepFault;
using qaxutils::control::ProfileFileStep;

const std::string kOldText = "; kept\r\n[S]\r\nk=old\r\n";
const std::string kNewText = "; kept\r\n[S]\r\nk=new\r\n";

class ProfileFaultTest : public testing::Test {
protected:
    void SetUp() override { std::ofstream(m_file, std::ios::binary) << kOldText; }
    void TearDown() override { qaxutils::control::SetProfileFaultHook({}); }

    CTempDir m_folder;
    std::string m_file = m_folder.File("profile.ini");
};

// The steps of this write: 0 open, 1 the one write, 2 fsync, 3 rename, 4 fsync of the folder.
TEST_F(ProfileFaultTest, FailedStepBeforeRenameLeavesOldFileAndNoTemporary) {
    struct Case {
        unsigned m_step;
        int m_errno;
        DWORD m_lastError;
    };
    for (const Case& c : {Case{0, EACCES, ERROR_ACCESS_DENIED}, Case{1, ENOSPC, ERROR_DISK_FULL},
                          Case{2, EIO, ERROR_WRITE_FAULT}, Case{3, EXDEV, ERROR_WRITE_FAULT}}) {
        SCOPED_TRACE(c.m_step);
        qaxutils::control::FailProfileStep(c.m_step, c.m_errno);
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "new", m_file.c_str()));
        EXPECT_EQ(GetLastError(), c.m_lastError);
        EXPECT_EQ(errno, c.m_errno);
        EXPECT_EQ(ReadFileText(m_file), kOldText);
        EXPECT_EQ(LeftoversBeside(m_file), 0u);
        char value[8] = {};
        GetPrivateProfileStringA("S", "k", "", value, sizeof value, m_file.c_str());
        EXPECT_STREQ(value, "old");
    }
}

// Text that would turn into other lines, or a key that would read back as another key, is
// refused rather than written.
TEST_F(ProfileFaultTest, RefusedWritesLeaveTheFile) {
    struct Case {
        const char* m_section;
        const char* m_key;
        const char* m_value;
        std::string m_file;
        DWORD m_lastError;
    };
    const std::string missingFolder = m_folder.File("none/profile.ini");
    for (const Case& c : {Case{"S", "k", "a\r\nb=c", m_file, ERROR_INVALID_PARAMETER},
                          Case{"S", "k=x", "v", m_file, ERROR_INVALID_PARAMETER},
                          Case{"S", " ;k", "v", m_file, ERROR_INVALID_PARAMETER},
                          Case{"S", "[T", "v]", m_file, ERROR_INVALID_PARAMETER},
                          Case{"S\n[T]", "k", "v", m_file, ERROR_INVALID_PARAMETER},
                          Case{nullptr, "k", "v", m_file, ERROR_FILE_NOT_FOUND},
                          Case{"S", "k", "v", missingFolder, ERROR_PATH_NOT_FOUND},
                          Case{"S", "k", "v", m_folder.Path().string(), ERROR_ACCESS_DENIED}}) {
        SCOPED_TRACE(c.m_file + " " + (c.m_key != nullptr ? c.m_key : "-"));
        EXPECT_FALSE(WritePrivateProfileStringA(c.m_section, c.m_key, c.m_value, c.m_file.c_str()));
        EXPECT_EQ(GetLastError(), c.m_lastError);
        EXPECT_EQ(ReadFileText(m_file), kOldText);
    }
}

// The system calls that make a replace durable are all really made, in their order, each finding
// the file system as the call before it left it: the new text written whole to the temporary
// file, that file synced, the profile still the old one until the rename, then the folder synced
// with the new profile in place and no temporary file beside it.
TEST_F(ProfileFaultTest, DurableCallsComeInTheirOrder) {
    using qaxutils::control::ProfileFileCall;
    struct CSeen {
        std::string m_call; // "write", "sync file", "rename", "sync folder"
        int m_fd;
        std::string m_profile;
        std::vector<std::string> m_temporaries;
    };
    std::vector<CSeen> seen;
    qaxutils::control::ObserveProfileFileCalls([&](ProfileFileCall call, int fd) {
        struct stat status {};
        EXPECT_EQ(fstat(fd, &status), 0);
        const char* name = call == ProfileFileCall::Write    ? "write"
                           : call == ProfileFileCall::Rename ? "rename"
                           : S_ISDIR(status.st_mode)         ? "sync folder"
                                                             : "sync file";
        CSeen now{name, fd, ReadFileText(m_file), {}};
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
            if (entry.path().extension() == ".tmp") {
                now.m_temporaries.push_back(ReadFileText(entry.path().string()));
            }
        }
        // One write() or several: the same step.
        if (seen.empty() || seen.back().m_call != now.m_call || now.m_call != "write") {
            seen.push_back(std::move(now));
        }
    });
    const BOOL written = WritePrivateProfileStringA("S", "k", "new", m_file.c_str());
    qaxutils::control::ObserveProfileFileCalls({});
    ASSERT_TRUE(written);

    std::vector<std::string> calls;
    for (const CSeen& call : seen) {
        calls.push_back(call.m_call);
    }
    ASSERT_EQ(calls, (std::vector<std::string>{"write", "sync file", "rename", "sync folder"}));
    const std::vector<std::string> whole = {kNewText};
    EXPECT_EQ(seen[1].m_fd, seen[0].m_fd) << "another file synced than the one written";
    EXPECT_EQ(seen[1].m_temporaries, whole) << "synced before it was written whole";
    EXPECT_EQ(seen[2].m_profile, kOldText) << "replaced before the rename";
    EXPECT_EQ(seen[2].m_temporaries, whole) << "changed after its sync";
    EXPECT_EQ(seen[3].m_profile, kNewText) << "the folder synced before the rename";
    EXPECT_TRUE(seen[3].m_temporaries.empty());
}

TEST_F(ProfileFaultTest, FailedFolderSyncIsReportedThoughTheFileIsReplaced) {
    qaxutils::control::FailProfileStep(4, EIO);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "new", m_file.c_str()));
    EXPECT_EQ(ReadFileText(m_file), kNewText);
}

TEST_F(ProfileFaultTest, ShortWritesAreCompleted) {
    qaxutils::control::SetProfileFaultHook([](ProfileFileStep) {
        CProfileStepFault fault;
        fault.m_writeLimit = 3;
        return fault;
    });
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "new", m_file.c_str()));
    EXPECT_EQ(ReadFileText(m_file), kNewText);
}

TEST_F(ProfileFaultTest, DiskFullAfterShortWriteLeavesOldFile) {
    int writes = 0;
    qaxutils::control::SetProfileFaultHook([&writes](ProfileFileStep step) {
        CProfileStepFault fault;
        if (step == ProfileFileStep::Write) {
            fault.m_writeLimit = 5;
            fault.m_error = ++writes == 2 ? ENOSPC : 0;
        }
        return fault;
    });
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "new", m_file.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(ReadFileText(m_file), kOldText);
    EXPECT_EQ(LeftoversBeside(m_file), 0u);
}

TEST_F(ProfileFaultTest, ReplacementKeepsPermissions) {
    std::filesystem::permissions(m_file, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "new", m_file.c_str()));
    EXPECT_EQ(std::filesystem::status(m_file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

// The whole file for generation g of the value: filler entries make each write take a while, so
// that kills land inside it.
std::string ValueOf(int generation) {
    return "gen" + std::to_string(generation) + "-" +
           std::string(64, static_cast<char>('a' + generation % 26));
}

std::string LayoutWith(const std::string& value) {
    std::string text = "[S]\r\n";
    for (int i = 0; i < 2000; ++i) {
        text += "filler" + std::to_string(i) + "=" + std::string(40, 'f') + "\r\n";
    }
    return text + "k=" + value + "\r\n";
}

TEST(ProfileKilledWriter, FileAlwaysHoldsOneWholeGeneration) {
    CTempDir folder;
    const std::string file = folder.File("profile.ini");
    std::ofstream(file, std::ios::binary) << LayoutWith(ValueOf(0));
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int generation = 0;
    for (int kill = 0; kill < 50; ++kill) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Tells the parent once the first write is done, so that every kill lands among
            // writes rather than in the child's start.
            for (int next = generation + 1;; ++next) {
                WritePrivateProfileStringA("S", "k", ValueOf(next).c_str(), file.c_str());
                if (next == generation + 1) {
                    (void)!write(started[1], "w", 1);
                }
            }
        }
        char signal = 0;
        const ssize_t signalled = read(started[0], &signal, 1);
        close(started[0]);
        close(started[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_EQ(signalled, 1);

        char value[128] = {};
        GetPrivateProfileStringA("S", "k", "", value, sizeof value, file.c_str());
        ASSERT_EQ(std::string(value, 3), "gen") << "after kill " << kill;
        generation = std::stoi(value + 3);
        ASSERT_EQ(ReadFileText(file), LayoutWith(ValueOf(generation))) << "after kill " << kill;
    }
    // What killed writers left (temporary files, the lock file) is cleared by the next write.
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "last", file.c_str()));
    EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"profile.ini"});
}

} // namespace

} // namespace qaxutils
