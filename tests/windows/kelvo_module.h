/* The module as a C host on Windows meets it: the four entry points looked up by name in the loaded
   DLL, the interfaces called through the public header's C view. */
#pragma once

#include <qaxutils/qaxutils.h>

typedef struct SKelvoModule {
    HMODULE m_module;
    PFN_KelvoGetClassObject m_getClassObject;
    PFN_KelvoModuleGetLockCount m_getLockCount;
    PFN_KelvoGetClassIDArray m_getClassIdArray;
    PFN_KelvoGetLibraryLocation m_getLibraryLocation;
} SKelvoModule;

/* Loads the DLL and looks up the four entry points; 0 when any of them is missing. */
int LoadKelvoModule(const char* path, SKelvoModule* module);

/* A new CUninstallHelper through IUninstallHelper, or null. */
IUninstallHelper* CreateUninstallHelper(const SKelvoModule* module);
