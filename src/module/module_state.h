// The process-wide module record: class table, creation lock and instance handle.
#pragma once

#include "module/class_table.h"
#include "platform/win32.h"

namespace qaxutils {

struct CModuleState {
    const CClassTableRow* m_classTable = nullptr;
    CRITICAL_SECTION m_creationLock{};
    HINSTANCE m_instance = nullptr;
};

extern CModuleState g_moduleState;

// Holds the creation lock for one creator call.
class CCreationLockGuard {
public:
    CCreationLockGuard() { EnterCriticalSection(&g_moduleState.m_creationLock); }
    CCreationLockGuard(const CCreationLockGuard&) = delete;
    CCreationLockGuard& operator=(const CCreationLockGuard&) = delete;
    ~CCreationLockGuard() { LeaveCriticalSection(&g_moduleState.m_creationLock); }
};

} // namespace qaxutils
