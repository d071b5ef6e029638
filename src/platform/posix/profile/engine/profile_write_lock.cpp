// POSIX: lock files of private-profile writers, with a bounded wait.
#include "platform/posix/profile/engine/profile_write_lock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>

namespace qaxutils::profile_engine {

namespace {

std::atomic<std::chrono::milliseconds::rep> g_lockWait{kDefaultProfileLockWait.count()};

// A lock file that another user planted is put right this many times before a writer gives up.
constexpr int kOpenAttempts = 8;

bool IsSoundLockFile(const struct stat& status, uid_t owner) {
    return S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == owner &&
           (status.st_mode & 07777) == S_IWUSR;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

void SetProfileLockWait(std::chrono::milliseconds wait) {
    g_lockWait.store(wait.count());
}

// Removed while still locked, so that nothing stays beside the profile: a writer waiting on this
// file then finds that its name leads nowhere, or to a fresh one, and opens it afresh. A lock
// file marked by a killed writer stays until a replace has cleared what that writer left.
CProfileWriteLock::~CProfileWriteLock() {
    if (m_locked && !PreviousWriteUnfinished() && NameLeadsToLockFile()) {
        ::unlinkat(m_folder.Get(), m_lockName.c_str(), 0);
    }
}

bool CProfileWriteLock::NameLeadsToLockFile() const {
    struct stat locked {};
    struct stat named {};
    return ::fstat(m_lockFile.Get(), &locked) == 0 &&
           ::fstatat(m_folder.Get(), m_lockName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           SameFile(locked, named);
}

int CProfileWriteLock::Acquire(const std::string& profilePath, bool createLockFile) {
    CProfileWriteTarget target;
    std::optional<struct stat> found;
    int error = ResolveProfileWriteTarget(profilePath, m_target, &found);
    if (error != 0 || (error = CheckProfileWriteTarget(m_target, target, found)) != 0) {
        return error;
    }
    m_lockName = "." + NameOf(m_target) + ".lock";
    m_folder.Reset(::open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!m_folder.IsOpen()) {
        return errno;
    }
    if (!createLockFile && ::faccessat(m_folder.Get(), ".", W_OK, AT_EACCESS) != 0) {
        return errno;
    }
    const uid_t owner = target.m_existing ? target.m_existing->st_uid : ::geteuid();
    // One wait for the whole: each writer that goes before removes the file that the others
    // locked after it, and they open the next one within the same wait.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(g_lockWait.load());
    for (;;) {
        error = OpenLockFile(owner, createLockFile);
        if (error == 0 && !m_lockFile.IsOpen()) {
            return 0; // a check, and no lock file that a writer could hold
        }
        if (error == 0 && (error = WaitForLock(deadline)) == 0) {
            // The lock counts only if the name still leads to the file we locked: the writer
            // before may have removed it, or another put a fresh one in place of one it could not
            // trust.
            if (NameLeadsToLockFile()) {
                m_locked = true;
                return 0;
            }
            error = kChangedMeanwhile;
        }
        if (error != kChangedMeanwhile) {
            return error;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return EWOULDBLOCK;
        }
    }
}

int CProfileWriteLock::OpenLockFile(uid_t owner, bool create) {
    constexpr int kFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int folder = m_folder.Get();
    const char* name = m_lockName.c_str();
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        m_lockFile.Reset(::openat(folder, name, kFlags));
        if (m_lockFile.IsOpen()) {
            struct stat status {};
            if (::fstat(m_lockFile.Get(), &status) != 0) {
                return errno;
            }
            if (IsSoundLockFile(status, owner)) {
                return 0;
            }
            m_lockFile.Reset();
            if (status.st_nlink == 0) {
                return kChangedMeanwhile; // its holder removed it: the name leads elsewhere now
            }
        } else if (errno == ENOENT) {
            if (!create) {
                return 0;
            }
            m_lockFile.Reset(::openat(folder, name, kFlags | O_CREAT | O_EXCL, S_IWUSR));
            if (!m_lockFile.IsOpen()) {
                return errno == EEXIST ? kChangedMeanwhile : errno;
            }
            // Nobody else can have opened it yet: give it to the profile's owner alone.
            const int fd = m_lockFile.Get();
            if ((owner != ::geteuid() && ::fchown(fd, owner, static_cast<gid_t>(-1)) != 0) ||
                ::fchmod(fd, S_IWUSR) != 0) {
                const int error = errno;
                ::unlinkat(folder, name, 0);
                return error;
            }
            return 0;
        } else if (errno != EACCES && errno != EPERM && errno != ELOOP) {
            return errno;
        }
        // A lock file that others may have open (a link, another user's file, wider permissions)
        // locks nothing: put a fresh one in its place where the folder allows it, unless the name
        // leads by now to a sound one that another writer put there (or its holder removed it).
        if (!create) {
            return 0;
        }
        struct stat named {};
        if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            IsSoundLockFile(named, owner)) {
            return kChangedMeanwhile;
        }
        if (::unlinkat(folder, name, 0) != 0 && errno != ENOENT) {
            return EWOULDBLOCK;
        }
    }
    return EWOULDBLOCK;
}

int CProfileWriteLock::WaitForLock(std::chrono::steady_clock::time_point deadline) {
    using Clock = std::chrono::steady_clock;
    // Polled, since a blocking flock cannot be given a deadline without signals; the first polls
    // come quickly, as writers hold the lock for one write.
    auto pause = std::chrono::microseconds(20);
    while (::flock(m_lockFile.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return errno;
        }
        const auto now = Clock::now();
        if (now >= deadline) {
            return EWOULDBLOCK;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::microseconds(250));
    }
    return 0;
}

bool CProfileWriteLock::PreviousWriteUnfinished() const {
    struct stat status {};
    return ::fstat(m_lockFile.Get(), &status) == 0 && status.st_size != 0;
}

// Its size is the mark: readable through the descriptor, with no read permission on the file.
// Only the clean-up of a killed writer's leftovers depends on it, so a failure is no error.
void CProfileWriteLock::MarkWriting(bool writing) const {
    (void)!::ftruncate(m_lockFile.Get(), writing ? 1 : 0);
}

} // namespace qaxutils::profile_engine
