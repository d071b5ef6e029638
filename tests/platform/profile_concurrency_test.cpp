// Concurrent profile writers, in several processes and in several threads: no update is lost.
#include "platform/win32.h"
#include "support/temp_dir.h"

#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

// Enough writers that each lock file is removed while others wait on it, and made afresh by one
// while another puts it right.
constexpr int kWriters = 8;
// With 8 writers this makes 800 distinct keys in one section, so an update that overwrites another
// writer's work shows up as a key missing at the end.
constexpr int kKeysEach = 100;

// KeyOf(1, 23) gives "w1k23". The letter between the numbers keeps writer and key apart, so no two
// writers share a key and none can hide another's loss.
std::string KeyOf(int writer, int key) {
    return "w" + std::to_string(writer) + "k" + std::to_string(key);
}

// The result of a write is not checked here: a refused write leaves its key out, and
// ExpectEveryKey then reads "missing" in its place.
void WriteOwnKeys(int writer, const std::string& file) {
    for (int key = 0; key < kKeysEach; ++key) {
        const std::string name = KeyOf(writer, key);
        WritePrivateProfileStringA("Shared", name.c_str(), ("v" + name).c_str(), file.c_str());
    }
}

void ExpectEveryKey(const std::string& file) {
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int key = 0; key < kKeysEach; ++key) {
            const std::string name = KeyOf(writer, key);
            char value[32] = {};
            GetPrivateProfileStringA("Shared", name.c_str(), "missing", value, sizeof value,
                                     file.c_str());
            EXPECT_EQ(std::string(value), "v" + name);
        }
    }
}

TEST(ProfileConcurrentWriters, ProcessesLoseNoKey) {
    CTempDir folder;
    const std::string file = folder.File("shared.ini");
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            WriteOwnKeys(writer, file);
            // Leaves without running destructors, so the child's copy of folder is not torn down
            // while the parent and the other writers still use the directory.
            _exit(0);
        }
        children.push_back(child);
    }
    // Every child has to be reaped before the file is read, or the check would race with writes
    // still under way.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ExpectEveryKey(file);
}

TEST(ProfileConcurrentWriters, ThreadsLoseNoKey) {
    CTempDir folder;
    const std::string file = folder.File("shared.ini");
    std::vector<std::thread> threads;
    for (int writer = 0; writer < kWriters; ++writer) {
        // std::thread copies its arguments, so each writer works on a file string of its own.
        threads.emplace_back(WriteOwnKeys, writer, file);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ExpectEveryKey(file);
}

} // namespace

} // namespace qaxutils
