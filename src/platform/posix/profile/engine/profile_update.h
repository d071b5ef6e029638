// POSIX: one read-modify-write of a private-profile file under the writers' lock.
#pragma once

#include "platform/posix/profile/engine/profile_text.h"
#include "platform/posix/win32_types.h"

#include <functional>
#include <optional>
#include <string>

namespace qaxutils::profile_engine {

// The edit gives the new text, or nothing when the file stays as it is. Returns TRUE, or FALSE
// with errno and the last error set.
BOOL UpdateProfile(LPCSTR fileName,
                   const std::function<std::optional<std::string>(const CProfileText&)>& edit);

// Fails a write: FALSE with errno set to error and the last error to its Win32 form.
BOOL FailProfileWrite(int error);
BOOL FailProfileWrite(int error, DWORD win32Error);

} // namespace qaxutils::profile_engine
