// The process-wide count of live creatable objects.
#pragma once

#include "platform/win32.h"

// Changed only through InterlockedIncrement and InterlockedDecrement; read with a plain aligned
// 32-bit read.
extern LONG volatile g_moduleLockCount;

inline LONG ReadModuleLockCount() noexcept {
    return g_moduleLockCount;
}
inline void ResetModuleLockCount() noexcept {
    g_moduleLockCount = 0;
}
