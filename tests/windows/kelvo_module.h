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

/* The object root's table, reached through the identity pointer: the identity operations, then
   the slots 3 to 5 that only the module's own objects have (clients see the first three). */
typedef struct SObjectRootSlots {
    IKelvoUnknownVtbl m_identity;
    void(KELVO_CALL* Destroy)(IKelvoUnknown* self);
    void(KELVO_CALL* FinalRelease)(IKelvoUnknown* self);
    HRESULT(KELVO_CALL* FinalConstruct)(IKelvoUnknown* self);
} SObjectRootSlots;
#define ROOT_SLOTS(identity) ((const SObjectRootSlots*)(identity)->lpVtbl)

/* A new CUninstallHelper through IUninstallHelper, or null. */
IUninstallHelper* CreateUninstallHelper(const SKelvoModule* module);
