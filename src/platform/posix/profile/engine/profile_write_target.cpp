// POSIX: following a profile's links and checking that a write may replace it.
#include "platform/posix/profile/engine/profile_write_target.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace qaxutils::profile_engine {

namespace {

constexpr int kMaxLinks = 40; // as the kernel's own limit for one path

// The kernel's fs.protected_symlinks rule: in a sticky folder that everyone may write, a link is
// followed only when it belongs to the follower or to the folder's owner.
bool MayFollow(const std::string& link, const struct stat& linkStatus) {
    struct stat folder {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0) {
        return false;
    }
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folder.st_uid;
}

} // namespace

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int ResolveProfileWriteTarget(const std::string& path, std::string& target,
                              std::optional<struct stat>* found) {
    target = path;
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0) {
            return 0; // nothing there is the target
        }
        if (!S_ISLNK(status.st_mode)) {
            if (found != nullptr) {
                *found = status;
            }
            return 0; // what is there is the target
        }
        if (links == kMaxLinks) {
            return ELOOP;
        }
        if (!MayFollow(target, status)) {
            return EACCES;
        }
        char destination[PATH_MAX];
        const ssize_t length = ::readlink(target.c_str(), destination, sizeof destination);
        if (length < 0) {
            return errno;
        }
        if (static_cast<std::size_t>(length) == sizeof destination) {
            return ENAMETOOLONG;
        }
        const std::string next(destination, static_cast<std::size_t>(length));
        target = next.starts_with('/') ? next : FolderOf(target) + "/" + next;
    }
}

namespace {

// The checks of a target that exists, given its status.
int CheckExistingTarget(int folder, const std::string& name, const struct stat& status,
                        CProfileWriteTarget& target) {
    target.m_existing = status;
    if (!S_ISREG(status.st_mode)) {
        return S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    }
    if (status.st_nlink > 1) {
        return EMLINK;
    }
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return EACCES;
    }
    if (::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0) {
        return errno;
    }
    const uid_t writer = ::geteuid();
    return writer == 0 || writer == status.st_uid ? 0 : EACCES;
}

} // namespace

int CheckProfileWriteTarget(int folder, const std::string& name, CProfileWriteTarget& target) {
    target.m_existing.reset();
    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    return CheckExistingTarget(folder, name, status, target);
}

int CheckProfileWriteTarget(const std::string& path, CProfileWriteTarget& target,
                            const std::optional<struct stat>& found) {
    target.m_existing.reset();
    return found ? CheckExistingTarget(AT_FDCWD, path, *found, target)
                 : CheckProfileWriteTarget(AT_FDCWD, path, target);
}

} // namespace qaxutils::profile_engine
