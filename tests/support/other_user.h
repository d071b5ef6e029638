// A second user for tests of what one user can do to another's files: a forked child takes on a
// user id that no account holds. Only root can do that; without root such tests are skipped.
#pragma once

#include "support/child_process.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <grp.h>
#include <optional>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace qaxutils {

inline constexpr uid_t kOtherUser = 64901;
inline constexpr gid_t kOtherGroup = 64901;
inline constexpr uid_t kThirdUser = 64902;
inline constexpr gid_t kThirdGroup = 64902;

inline bool CanActAsOtherUsers() {
    return geteuid() == 0;
}

// In a forked child only: becomes the user for good. False when the change failed.
inline bool BecomeUser(uid_t user, gid_t group) {
    return setgroups(0, nullptr) == 0 && setresgid(group, group, group) == 0 &&
           setresuid(user, user, user) == 0;
}

// Where the folders of tests that act as a second user go: the tests' usual folder when that user
// can enter it, else the first of the system's shared temporary folders that it can enter (a
// checkout in a folder that only its owner may enter is closed to everyone else). None without
// root, or when the second user can enter none of them.
inline const std::optional<std::filesystem::path>& FolderOtherUsersReach() {
    static const std::optional<std::filesystem::path> folder =
        []() -> std::optional<std::filesystem::path> {
        if (!CanActAsOtherUsers()) {
            return std::nullopt;
        }
        for (const std::filesystem::path& candidate :
             {CTempDir::DefaultBase(), std::filesystem::temp_directory_path(),
              std::filesystem::path("/dev/shm"), std::filesystem::path("/tmp")}) {
            std::error_code ignored;
            std::filesystem::create_directories(candidate, ignored);
            if (RunInChildProcess<bool>([&] {
                    return BecomeUser(kOtherUser, kOtherGroup) &&
                           access(candidate.c_str(), X_OK) == 0;
                })) {
                return candidate;
            }
        }
        return std::nullopt;
    }();
    return folder;
}

// A test's own folder (mode 0700 until the test opens it) where a second user can reach it; the
// usual one when no second user can act.
class COtherUsersTempDir : public CTempDir {
public:
    COtherUsersTempDir()
        : CTempDir(FolderOtherUsersReach().value_or(CTempDir::DefaultBase()), "qaxutils-") {}
};

} // namespace qaxutils

#define SKIP_UNLESS_OTHER_USERS()                                                                  \
    do {                                                                                           \
        if (!::qaxutils::CanActAsOtherUsers()) {                                                   \
            GTEST_SKIP() << "needs root to act as a second user (run the suite as root)";          \
        }                                                                                          \
        if (!::qaxutils::FolderOtherUsersReach()) {                                                \
            GTEST_SKIP() << "a second user can enter neither the test folder nor /tmp or "         \
                            "/dev/shm";                                                            \
        }                                                                                          \
    } while (false)
