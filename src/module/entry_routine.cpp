#include "module/entry_routine.h"

#include "module/module_state.h"
#include "object/module_lock_count.h"

// The entry routine keeps its Win32 name outside our namespace and is written over it.
using namespace qaxutils;

// No ATL module record is kept: nothing in the module reads it.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        ResetModuleLockCount();
        g_moduleState.m_instance = instance;
        g_moduleState.m_classTable = g_classTable;
        InitializeCriticalSection(&g_moduleState.m_creationLock);
        break;
    case DLL_PROCESS_DETACH:
        // Objects still alive are not looked at; the host decides when unloading is safe. When
        // the process is ending (reserved set), threads may still be inside the module, so the
        // lock stays as long as the process does; the system reclaims it with everything else.
        if (reserved == nullptr) {
            DeleteCriticalSection(&g_moduleState.m_creationLock);
        }
        break;
    default:
        break;
    }
    return TRUE;
}
