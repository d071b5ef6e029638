// POSIX: where the profile write path asks the installed fault hook what each step should do,
// and the system calls through which it makes its durable steps.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <sys/types.h>

namespace qaxutils::profile_engine {

// The file-system steps of one profile write, in the order the write takes them. Write is taken
// once for every write() call; Open covers creating the temporary file.
enum class ProfileFileStep { Open, Write, Sync, Rename, SyncFolder };

// What one step does: fail with m_error (an errno value) when it is not 0; a Write step that does
// not fail writes at most m_writeLimit bytes (a short write; the writer then goes on).
struct CProfileStepFault {
    int m_error = 0;
    std::size_t m_writeLimit = std::numeric_limits<std::size_t>::max();
};

using ProfileFaultHook = std::function<CProfileStepFault(ProfileFileStep step)>;

void InstallProfileFaultHook(ProfileFaultHook hook);

// What the step should do: nothing special unless a test installed a hook.
CProfileStepFault CheckProfileStep(ProfileFileStep step);

// The system calls that write, sync and rename a replace's files. A write makes each through
// these, so that a test can see every call really made, in its order (a hook consulted before a
// step cannot tell whether the step then made its call). The real calls unless a test installed
// others, which must make them in turn.
struct CProfileFileCalls {
    ssize_t (*m_write)(int fd, const void* bytes, std::size_t count);
    int (*m_fsync)(int fd);
    int (*m_renameat)(int fromFolder, const char* from, int toFolder, const char* to);
};
const CProfileFileCalls& ProfileFileCalls();
// Calls that live as long as the process; nullptr puts the real ones back.
void InstallProfileFileCalls(const CProfileFileCalls* calls);

} // namespace qaxutils::profile_engine
