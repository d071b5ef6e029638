// POSIX: where the profile write path asks the installed fault hook what each step should do.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>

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

} // namespace qaxutils::profile_engine
