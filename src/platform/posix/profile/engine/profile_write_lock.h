// POSIX: the lock that serialises the writers of one private-profile file across processes.
#pragma once

#include "platform/posix/kernel/file_descriptor.h"
#include "platform/posix/profile/engine/profile_write_target.h"

#include <chrono>
#include <string>

namespace qaxutils::profile_engine {

// How long a writer waits for another writer's lock before it gives up.
inline constexpr std::chrono::milliseconds kDefaultProfileLockWait{5000};
void SetProfileLockWait(std::chrono::milliseconds wait);

// An exclusive lock on a lock file beside the profile (".<name>.lock"), owned by the profile's
// owner and writable by that owner alone (mode 0200). Only those who may write the profile (its
// owner, and root) can open it, so no reader can take the lock and stall the writers; a writer
// that holds it longer than the wait makes the others give up rather than hang. The lock file
// keeps its inode when the profile is renamed over, and exists before the profile does.
// Held for as long as the object lives: a transaction keeps one across several replaces. A lock
// file that this writer created goes again with the lock unless a replace made use of it, so a
// write that fails or changes nothing leaves nothing beside the profile.
class CProfileWriteLock {
public:
    CProfileWriteLock() = default;
    CProfileWriteLock(const CProfileWriteLock&) = delete;
    CProfileWriteLock& operator=(const CProfileWriteLock&) = delete;
    ~CProfileWriteLock();

    // Follows the profile's links to the file a write replaces, checks that this writer may replace
    // it, and takes its lock. Gives 0, or an errno: those of the link and target checks,
    // EWOULDBLOCK when another writer held the lock for the whole wait or a lock file that another
    // user planted cannot be put right, or the errno of opening the folder or creating the lock
    // file. Without createLockFile (a check that changes nothing) a missing lock file, which no
    // writer holds, and one that a write would put afresh are not locked, and the folder must let
    // this writer make files in it.
    int Acquire(const std::string& profilePath, bool createLockFile = true);

    const std::string& Target() const { return m_target; }
    int FolderFd() const { return m_folder.Get(); }

    // A replace marks the lock file while its temporary file may exist, so that the next writer
    // knows when a killed writer left one behind.
    bool PreviousWriteUnfinished() const;
    void MarkWriting(bool writing) const;
    // The profile was replaced: the lock file stays beside it for the writers to come.
    void KeepLockFile() { m_created = false; }

private:
    int OpenLockFile(uid_t owner, bool create);
    int WaitForLock();

    std::string m_target;
    std::string m_lockName;
    posix::CFileDescriptor m_folder;
    posix::CFileDescriptor m_lockFile; // the lock goes with the descriptor
    bool m_created = false;            // by this writer, which holds the lock on it
};

} // namespace qaxutils::profile_engine
