// The catch at the edge of every operation: no exception leaves the module.
#pragma once

#include "platform/win32.h"
#include "status/com_error.h"

namespace qaxutils {

// Runs an operation body that returns a status: a raised _com_error ends it with the status it
// carries, any other exception with E_UNEXPECTED.
template <class Body>
HRESULT RunStatusOperation(Body&& body) noexcept {
    try {
        return body();
    } catch (const _com_error& error) {
        return error.Error();
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// Runs an operation body that reports through its own result value: every exception, of any
// type, ends it with the given failure result.
template <class Result, class Body>
Result RunResultOperation(Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

} // namespace qaxutils
