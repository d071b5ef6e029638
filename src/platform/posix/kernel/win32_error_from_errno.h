// POSIX: the Win32 error code that stands for an errno value.
#pragma once

#include "platform/posix/win32_types.h"

namespace qaxutils::posix {

DWORD Win32ErrorFromErrno(int error);

} // namespace qaxutils::posix
