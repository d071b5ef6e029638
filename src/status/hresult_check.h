// The check of one step's status inside an operation body: a failure raises, for the
// operation's boundary to return.
#pragma once

#include "platform/win32.h"
#include "status/com_error.h"

namespace qaxutils {

// Negative statuses raise a _com_error that carries them; 0 and positive ones return, and the
// body goes on.
inline void RaiseIfFailed(HRESULT status) {
    if (status < 0) {
        throw _com_error(status);
    }
}

} // namespace qaxutils
