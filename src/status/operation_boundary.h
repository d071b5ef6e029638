// The catch at the edge of every module operation: no exception leaves the module.
#pragma once

#include "boundary/operation_boundary.h"
#include "platform/win32.h"
#include "status/com_error.h"

#include <new>

namespace qaxutils {

// The status that the exception in flight stands for: a raised _com_error's own, E_OUTOFMEMORY
// for exhausted memory, E_UNEXPECTED for anything else. Only inside a handler.
inline HRESULT StatusOfCurrentException() noexcept {
    try {
        throw;
    } catch (const _com_error& error) {
        return error.Error();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// Runs an operation body that returns a status: a raised _com_error ends it with the status it
// carries, any other exception with E_UNEXPECTED.
template <class Body>
HRESULT RunStatusOperation(Body&& body) noexcept {
    return RunAtBoundary(std::forward<Body>(body), StatusOfCurrentException);
}

// Runs an operation body that reports through its own result value: every exception, of any
// type, ends it with the given failure result. Exhausted memory also sets the last error to
// ERROR_NOT_ENOUGH_MEMORY, as a Win32 call does, so that a caller can tell it from a missing or
// damaged entry.
template <class Result, class Body>
Result RunResultOperation(Result failure, Body&& body) noexcept {
    return RunAtBoundary(std::forward<Body>(body), [failure]() noexcept {
        if (StatusOfCurrentException() == E_OUTOFMEMORY) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        }
        return failure;
    });
}

} // namespace qaxutils
