// A second user for tests of what one user can do to another's files: a forked child takes on a
// user id that no account holds. Only root can do that; without root such tests are skipped.
#pragma once

#include <grp.h>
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

} // namespace qaxutils

#define SKIP_UNLESS_OTHER_USERS()                                                                  \
    do {                                                                                           \
        if (!::qaxutils::CanActAsOtherUsers()) {                                                   \
            GTEST_SKIP() << "needs root to act as a second user (run the suite as root)";          \
        }                                                                                          \
    } while (false)
