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
// is not the profile, so the rename of a replace leaves it, and it can exist before the profile.
// Held for as long as the object lives: a transaction keeps one across several replaces. The
// file lives only while it is held: a writer that has locked it checks that its name still leads
// to it (else it takes the lock again), and removes it before it unlocks, so that nothing stays
// beside the profile; one that a killed writer left is taken, cleared and removed by the next.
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

private:
    // Opens the lock file that a writer may trust, making it when there is none: 0 with the file
    // open, or for a check without one where there is none; kChangedMeanwhile when another writer
    // removed or made it meanwhile (open again); else an errno, EWOULDBLOCK for a planted file
    // that cannot be put right.
    static constexpr int kChangedMeanwhile = -1;
    int OpenLockFile(uid_t owner, bool create);
    int WaitForLock(std::chrono::steady_clock::time_point deadline);
    bool NameLeadsToLockFile() const;

    std::string m_target;
    std::string m_lockName;
    posix::CFileDescriptor m_folder;
    posix::CFileDescriptor m_lockFile; // the lock goes with the descriptor
    bool m_locked = false;             // this writer holds the lock on the file at its name
};

} // namespace qaxutils::profile_engine
