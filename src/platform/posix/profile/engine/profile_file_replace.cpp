// POSIX: atomic replacement (temporary file, fsync, rename) of profiles.
#include "platform/posix/profile/engine/profile_file_replace.h"

#include "platform/posix/profile/engine/profile_fault_point.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/random.h>
#include <sys/stat.h>

namespace qaxutils::profile_engine {

namespace {

constexpr std::size_t kRandomCharacters = 12;
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr int kNameAttempts = 16;

std::string TemporaryPrefixOf(std::string_view profileName) {
    return "." + std::string(profileName) + ".";
}

// Gives 0 and a fresh temporary name, or the errno of the random source.
int MakeTemporaryName(const std::string& profileName, std::string& name) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    unsigned char random[kRandomCharacters];
    std::size_t filled = 0;
    while (filled < sizeof random) {
        const ssize_t got = ::getrandom(random + filled, sizeof random - filled, 0);
        if (got < 0 && errno != EINTR) {
            return errno;
        }
        filled += got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    name = TemporaryPrefixOf(profileName);
    for (const unsigned char byte : random) {
        name.push_back(kAlphabet[byte % 64]);
    }
    name.append(kTemporarySuffix);
    return 0;
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const CProfileStepFault fault = CheckProfileStep(ProfileFileStep::Write);
        if (fault.m_error != 0) {
            return fault.m_error;
        }
        const std::size_t chunk = std::min(bytes.size(), fault.m_writeLimit);
        const ssize_t written = ProfileFileCalls().m_write(fd, bytes.data(), chunk);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return errno;
        }
        if (written == 0) {
            return EIO;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Runs one step unless the fault hook fails it first; gives 0 or the errno.
template <typename TStep>
int RunStep(ProfileFileStep step, TStep run) {
    const int injected = CheckProfileStep(step).m_error;
    if (injected != 0) {
        return injected;
    }
    return run() != 0 ? errno : 0;
}

// Gives the new file the owner, group and mode of the one it replaces, before it holds a byte.
// Only root may give a file away; an owner may give it any group they belong to.
int TakeOverAttributes(int fd, const struct stat& old) {
    struct stat fresh {};
    if (::fstat(fd, &fresh) != 0) {
        return errno;
    }
    if (fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            return errno == EPERM ? EACCES : errno;
        }
    }
    return ::fchmod(fd, old.st_mode & 07777) != 0 ? errno : 0;
}

// Creates the temporary file; gives 0 with its descriptor and name, or an errno.
int CreateTemporary(int folder, const std::string& profileName, const CProfileWriteTarget& target,
                    posix::CFileDescriptor& file, std::string& name) {
    // Only its creator may open it until it has the final attributes; a new profile's mode is the
    // umask's from the start.
    const mode_t mode = target.m_existing ? S_IRUSR | S_IWUSR : 0666;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        if (const int error = MakeTemporaryName(profileName, name); error != 0) {
            return error;
        }
        const int error = RunStep(ProfileFileStep::Open, [&] {
            file.Reset(::openat(folder, name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                                mode));
            return file.IsOpen() ? 0 : -1;
        });
        if (error != EEXIST) {
            return error;
        }
    }
    return EEXIST;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Sets the file's modification time to the fine clock's reading, which the file-time clock never
// shows: that one is coarse, its readings are ticks, and every tick after this moment is later.
// A write by another program then always changes the time, also within one tick, where a time
// the kernel set would stay. The reading is kept off whole microseconds, so that a file system
// that does not keep nanoseconds shows another time and the stamp is not trusted (see the check
// in WriteTemporary).
bool StampModificationTime(int fd, struct timespec& stamp) {
    struct timespec coarse {};
    if (::clock_gettime(CLOCK_REALTIME, &stamp) != 0) {
        return false;
    }
    if (stamp.tv_nsec % 1000 == 0) {
        stamp.tv_nsec += stamp.tv_nsec == 0 ? 1 : -1;
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, stamp};
    return ::futimens(fd, times) == 0 && ::clock_gettime(CLOCK_REALTIME_COARSE, &coarse) == 0 &&
           !SameTime(coarse, stamp);
}

int WriteTemporary(int fd, const CProfileWriteTarget& target, std::string_view bytes,
                   struct stat& written, bool& stamped) {
    int error = target.m_existing ? TakeOverAttributes(fd, *target.m_existing) : 0;
    if (error != 0 || (error = WriteAll(fd, bytes)) != 0) {
        return error;
    }
    struct timespec stamp {};
    stamped = StampModificationTime(fd, stamp);
    if ((error = RunStep(ProfileFileStep::Sync, [&] { return ProfileFileCalls().m_fsync(fd); })) !=
        0) {
        return error;
    }
    if (::fstat(fd, &written) != 0) {
        return errno;
    }
    stamped = stamped && SameTime(written.st_mtim, stamp);
    return 0;
}

// The temporary files of replaces of this profile: ".<name>.<12 random characters>.tmp".
bool IsProfileTemporaryName(std::string_view fileName, std::string_view profileName) {
    const std::string prefix = TemporaryPrefixOf(profileName);
    return fileName.size() == prefix.size() + kRandomCharacters + kTemporarySuffix.size() &&
           fileName.starts_with(prefix) && fileName.ends_with(kTemporarySuffix);
}

// Removes what a killed writer left: temporary files of this profile that belong to this writer
// or to the profile's owner (never another user's file that merely has such a name).
void RemoveLeftTemporaries(int folder, const std::string& profileName,
                           const CProfileWriteTarget& target) {
    const int listed = ::dup(folder);
    if (listed < 0) {
        return;
    }
    struct CCloseFolder {
        void operator()(DIR* folder) const { ::closedir(folder); }
    };
    const std::unique_ptr<DIR, CCloseFolder> entries(::fdopendir(listed));
    if (!entries) {
        ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(entries.get())) {
        struct stat status {};
        if (!IsProfileTemporaryName(entry->d_name, profileName) ||
            ::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode)) {
            continue;
        }
        if (status.st_uid == ::geteuid() ||
            (target.m_existing && status.st_uid == target.m_existing->st_uid)) {
            ::unlinkat(folder, entry->d_name, 0);
        }
    }
}

} // namespace

int ReplaceProfileFile(const CProfileWriteLock& lock, const std::string& target,
                       std::string_view bytes, struct stat& written, bool& stamped) {
    CProfileWriteTarget current;
    const int folder = lock.FolderFd();
    const std::string profileName = NameOf(target);
    if (const int error = CheckProfileWriteTarget(folder, profileName, current); error != 0) {
        return error;
    }
    if (lock.PreviousWriteUnfinished()) {
        RemoveLeftTemporaries(folder, profileName, current);
    }
    lock.MarkWriting(true);
    posix::CFileDescriptor file;
    std::string temporary;
    int error = CreateTemporary(folder, profileName, current, file, temporary);
    if (error != 0) {
        lock.MarkWriting(false);
        return error;
    }
    error = WriteTemporary(file.Get(), current, bytes, written, stamped);
    if (error == 0) {
        error = file.Close();
    }
    if (error == 0) {
        error = RunStep(ProfileFileStep::Rename, [&] {
            return ProfileFileCalls().m_renameat(folder, temporary.c_str(), folder,
                                                 profileName.c_str());
        });
    }
    if (error != 0) {
        ::unlinkat(folder, temporary.c_str(), 0);
        lock.MarkWriting(false);
        return error;
    }
    lock.MarkWriting(false);
    // Without this the rename itself may be lost in a power cut.
    return RunStep(ProfileFileStep::SyncFolder, [&] { return ProfileFileCalls().m_fsync(folder); });
}

} // namespace qaxutils::profile_engine
