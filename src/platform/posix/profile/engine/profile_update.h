// POSIX: one edit of a private-profile file: into the thread's transaction on the file, or
// alone, locked and atomically replaced.
#pragma once

#include "platform/posix/profile/engine/profile_scope.h"
#include "platform/posix/win32_types.h"

namespace qaxutils::profile_engine {

// Returns TRUE, or FALSE with errno and the last error set. Raises std::bad_alloc when memory
// runs out; the operation's boundary reports it.
BOOL UpdateProfile(LPCSTR fileName, const CProfileEdit& edit);
BOOL UpdateProfile(LPCSTR fileName, const CProfileRewrite& rewrite);

// Fails a write: FALSE with errno set to error and the last error to its Win32 form.
BOOL FailProfileWrite(int error);
BOOL FailProfileWrite(int error, DWORD win32Error);

} // namespace qaxutils::profile_engine
