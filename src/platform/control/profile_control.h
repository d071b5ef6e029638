// Control of the POSIX layer: private-profile files (the parse counter of the file cache, and
// faults injected into the file-system steps of a profile write).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>

namespace qaxutils::control {

// The file-system steps of one profile write, in the order the write takes them. Write is taken
// once for every write() call; Open covers creating the temporary file.
enum class ProfileFileStep { Open, Write, Sync, Rename, SyncFolder };

// What one step does: fail with m_error (an errno value) when it is not 0; a Write step that does
// not fail writes at most m_writeLimit bytes (a short write; the writer then goes on).
struct ProfileStepFault {
    int m_error = 0;
    std::size_t m_writeLimit = std::numeric_limits<std::size_t>::max();
};

using ProfileFaultHook = std::function<ProfileStepFault(ProfileFileStep step)>;

// Installs the hook that every step of every profile write consults; an empty hook removes it.
void SetProfileFaultHook(ProfileFaultHook hook);

// Shorthand: counting from now, the step with this index (0 is the next step taken) fails with
// the errno value; every other step runs normally.
void FailProfileStep(unsigned stepIndex, int error);

// How long a profile writer waits for another writer's lock before the write fails with
// ERROR_SHARING_VIOLATION (5 seconds unless set).
void SetProfileLockWait(std::chrono::milliseconds wait);

// How many profile texts have been parsed in this process; unchanged files are served from the
// cache without a parse.
std::uint64_t ProfileParseCount();

// Forgets every cached profile.
void ClearProfileCache();

} // namespace qaxutils::control
