// POSIX: the boundary of a Win32-named operation. Like the system's own, it never throws: a
// failure inside it is reported as the operation reports failures, with the last error set.
#pragma once

#include "boundary/operation_boundary.h"
#include "platform/posix/kernel/win32_error_from_errno.h"
#include "platform/posix/win32_kernel.h"

#include <cerrno>
#include <new>
#include <utility>

namespace qaxutils::posix {

// The errno value that the exception in flight stands for: ENOMEM when memory ran out, EIO for
// anything else. Only inside a handler.
inline int ErrnoOfCurrentException() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    } catch (...) {
        return EIO;
    }
}

// Runs the operation's whole body, its argument checks included. When the body throws, the last
// error is set for the exception and the operation returns fail(error), error being its errno
// value.
template <class Body, class Fail>
auto RunWin32Operation(Body&& body, Fail&& fail) noexcept {
    return RunAtBoundary(std::forward<Body>(body), [&fail]() noexcept {
        const int error = ErrnoOfCurrentException();
        SetLastError(Win32ErrorFromErrno(error));
        return fail(error);
    });
}

} // namespace qaxutils::posix
