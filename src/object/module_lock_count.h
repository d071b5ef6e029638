// The process-wide count of live creatable objects.
#pragma once

#include "platform/win32.h"

#include <atomic>

namespace qaxutils {

// Changed only through InterlockedIncrement and InterlockedDecrement; read with a plain aligned
// 32-bit read. The read is a relaxed atomic load, which is that same instruction, so that the
// language also knows it may meet a concurrent increment.
extern LONG volatile g_moduleLockCount;

inline LONG ReadModuleLockCount() noexcept {
    return std::atomic_ref<LONG>(const_cast<LONG&>(g_moduleLockCount))
        .load(std::memory_order_relaxed);
}
inline void ResetModuleLockCount() noexcept {
    g_moduleLockCount = 0;
}

} // namespace qaxutils
