// POSIX: crash-safe replacement of a private-profile file, serialised across processes.
#pragma once

#include "platform/posix/kernel/file_descriptor.h"

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace qaxutils::profile_engine {

// An exclusive advisory lock (flock) on the folder that holds the profile. The folder, unlike the
// file, keeps its inode when the file is renamed over, so every writer locks the same object,
// also when the profile does not exist yet. It serialises the writers of all profiles in one
// folder, which is cheap next to the fsyncs of a write.
class CProfileFolderLock {
public:
    // Gives 0, or the errno of opening or locking the folder.
    int Acquire(const std::string& profilePath);
    int FolderFd() const { return m_folder.Get(); }

private:
    posix::CFileDescriptor m_folder; // the lock goes with the descriptor
};

// Writes text to a temporary file beside the target, flushes it, gives it the target's permission
// bits and renames it over the target, then flushes the folder. Gives 0 and the new file's status
// in written, or an errno; on failure before the rename the target is untouched and the temporary
// file removed.
int ReplaceProfileFile(const CProfileFolderLock& lock, const std::string& target,
                       std::string_view text, struct stat& written);

// The file a write must replace: the target of a symbolic link rather than the link itself.
std::string ResolveProfileWriteTarget(const std::string& path);

} // namespace qaxutils::profile_engine
