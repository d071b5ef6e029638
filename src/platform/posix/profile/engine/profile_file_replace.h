// POSIX: crash-safe replacement of a private-profile file under its writers' lock.
#pragma once

#include "platform/posix/profile/engine/profile_write_lock.h"

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace qaxutils::profile_engine {

// Writes the bytes to a new temporary file beside the target (an unpredictable name, created
// exclusively, never through a link), flushes it, renames it over the target and flushes the
// folder. The temporary file has the target's owner, group and mode before its first byte (a new
// profile gets the umask's mode), so nobody who may not read the profile can read it at any
// moment. Gives 0 and the new file's status in written, or an errno: those of the target's check
// (see CheckProfileWriteTarget), EACCES when the owner or group cannot be kept, or that of a
// failed step; on failure before the rename the target is untouched and the temporary file gone.
// stamped tells whether the new file's modification time is one that no later write can give it
// (see StampModificationTime): then, while its status stays as written, so do its bytes.
int ReplaceProfileFile(const CProfileWriteLock& lock, const std::string& target,
                       std::string_view bytes, struct stat& written, bool& stamped);

} // namespace qaxutils::profile_engine
