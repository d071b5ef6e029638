// POSIX: atomic replacement (temporary file, fsync, rename) and folder locking for profiles.
#include "platform/posix/profile/engine/profile_file_replace.h"

#include "platform/posix/profile/engine/profile_fault_point.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>

namespace qaxutils::profile_engine {

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// One fixed name per profile is enough: only the holder of the folder lock writes it, and a
// leftover of a killed writer is removed by the next write.
std::string TemporaryPathOf(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::size_t nameBegin = slash == std::string::npos ? 0 : slash + 1;
    return target.substr(0, nameBegin) + "." + target.substr(nameBegin) + ".tmp";
}

int WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const CProfileStepFault fault = CheckProfileStep(ProfileFileStep::Write);
        if (fault.m_error != 0) {
            return fault.m_error;
        }
        const std::size_t chunk = std::min(text.size(), fault.m_writeLimit);
        const ssize_t written = ::write(fd, text.data(), chunk);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return errno;
        }
        if (written == 0) {
            return EIO;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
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

int WriteTemporary(const std::string& temporary, const std::string& target, std::string_view text,
                   struct stat& written) {
    posix::CFileDescriptor file;
    int error = RunStep(ProfileFileStep::Open, [&] {
        file.Reset(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        return file.IsOpen() ? 0 : -1;
    });
    if (error != 0) {
        return error;
    }
    // The replacement keeps the permissions of the file it replaces; a new file gets the umask's.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && ::fchmod(file.Get(), old.st_mode & 07777) != 0) {
        return errno;
    }
    if ((error = WriteAll(file.Get(), text)) != 0) {
        return error;
    }
    if ((error = RunStep(ProfileFileStep::Sync, [&] { return ::fsync(file.Get()); })) != 0) {
        return error;
    }
    if (::fstat(file.Get(), &written) != 0) {
        return errno;
    }
    return file.Close();
}

} // namespace

int CProfileFolderLock::Acquire(const std::string& profilePath) {
    m_folder.Reset(::open(FolderOf(profilePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!m_folder.IsOpen()) {
        return errno;
    }
    while (::flock(m_folder.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

int ReplaceProfileFile(const CProfileFolderLock& lock, const std::string& target,
                       std::string_view text, struct stat& written) {
    const std::string temporary = TemporaryPathOf(target);
    ::unlink(temporary.c_str());
    int error = WriteTemporary(temporary, target, text, written);
    if (error == 0) {
        error = RunStep(ProfileFileStep::Rename,
                        [&] { return ::rename(temporary.c_str(), target.c_str()); });
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return error;
    }
    // Without this the rename itself may be lost in a power cut.
    return RunStep(ProfileFileStep::SyncFolder, [&] { return ::fsync(lock.FolderFd()); });
}

std::string ResolveProfileWriteTarget(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return path;
    }
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

} // namespace qaxutils::profile_engine
