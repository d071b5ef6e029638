// The one form of the rule that no exception crosses an operation's boundary, for every layer:
// the module's status operations and the POSIX layer's Win32-named ones alike.
#pragma once

#include <utility>

namespace qaxutils {

// Runs the operation's whole body, its argument checks included. Whatever the body throws ends
// the operation with the result that `fail` gives; `fail` runs inside the handler, so it may
// rethrow (`throw;`) to look at the exception, and must not let anything escape.
template <class Body, class Fail>
auto RunAtBoundary(Body&& body, Fail&& fail) noexcept -> decltype(std::forward<Body>(body)()) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return std::forward<Fail>(fail)();
    }
}

} // namespace qaxutils
