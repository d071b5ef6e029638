// A private-profile read of the platform whose empty or failed answer may mean that memory ran
// out rather than that nothing is stored: the platform then says so by the last error.
#pragma once

#include "platform/win32.h"
#include "status/com_error.h"

#include <utility>

namespace qaxutils {

// Runs the read; raises E_OUTOFMEMORY when the platform ran out of memory in it, so that the
// profile operation fails as a whole instead of taking the answer for a missing entry.
template <class Read>
auto CheckedPlatformRead(Read&& read) {
    SetLastError(ERROR_SUCCESS);
    auto answer = std::forward<Read>(read)();
    const DWORD error = GetLastError();
    if (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY) {
        throw _com_error(E_OUTOFMEMORY);
    }
    return answer;
}

} // namespace qaxutils
