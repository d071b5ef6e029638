/* The module's binary interface as a C client on Windows sees it: the four entry points looked up
   by name, and the interfaces called through their slots. */
#pragma once

#include <windows.h>

/* Entry points and interface operations are __stdcall, the COM-style convention of 32-bit
   Windows. */
#define KELVO_CALL __stdcall

typedef HRESULT(KELVO_CALL* PFN_KelvoGetClassObject)(const GUID* classId, const GUID* interfaceId,
                                                     void** object);
typedef LONG(KELVO_CALL* PFN_KelvoModuleGetLockCount)(void);
typedef LONG(KELVO_CALL* PFN_KelvoGetClassIDArray)(BYTE* buffer, LONG* size);
typedef LONG(KELVO_CALL* PFN_KelvoGetLibraryLocation)(WCHAR* buffer, LONG* length);

typedef struct SKelvoModule {
    HMODULE m_module;
    PFN_KelvoGetClassObject m_getClassObject;
    PFN_KelvoModuleGetLockCount m_getLockCount;
    PFN_KelvoGetClassIDArray m_getClassIdArray;
    PFN_KelvoGetLibraryLocation m_getLibraryLocation;
} SKelvoModule;

/* Loads the DLL and looks up the four entry points; 0 when any of them is missing. */
int LoadKelvoModule(const char* path, SKelvoModule* module);

typedef struct SUninstallHelper SUninstallHelper;
typedef struct SUninstallHelperSlots {
    HRESULT(KELVO_CALL* QueryInterface)(SUninstallHelper* self, GUID interfaceId, void** object);
    ULONG(KELVO_CALL* AddRef)(SUninstallHelper* self);
    ULONG(KELVO_CALL* Release)(SUninstallHelper* self);
    HRESULT(KELVO_CALL* LaunchMsiUninstallFromProfile)
    (SUninstallHelper* self, const char* profile, HWND owner);
    HRESULT(KELVO_CALL* LaunchMsiUninstall)
    (SUninstallHelper* self, const char* caption, const char* question, const char* arguments,
     const char* failure, HWND owner);
    HRESULT(KELVO_CALL* LaunchRegisteredUninstallFromProfile)
    (SUninstallHelper* self, const char* profile, HWND owner);
    HRESULT(KELVO_CALL* LaunchRegisteredUninstall)
    (SUninstallHelper* self, const char* caption, const char* question, const char* name,
     const char* failure, HWND owner);
} SUninstallHelperSlots;
struct SUninstallHelper {
    const SUninstallHelperSlots* m_slots;
};

/* The object root's table, reached through the identity pointer. */
typedef struct SObjectRoot SObjectRoot;
typedef struct SObjectRootSlots {
    HRESULT(KELVO_CALL* QueryInterface)(SObjectRoot* self, GUID interfaceId, void** object);
    ULONG(KELVO_CALL* AddRef)(SObjectRoot* self);
    ULONG(KELVO_CALL* Release)(SObjectRoot* self);
    void(KELVO_CALL* Destroy)(SObjectRoot* self);
    void(KELVO_CALL* FinalRelease)(SObjectRoot* self);
    HRESULT(KELVO_CALL* FinalConstruct)(SObjectRoot* self);
} SObjectRootSlots;
struct SObjectRoot {
    const SObjectRootSlots* m_slots;
};

extern const GUID kClassIdUninstallHelper;
extern const GUID kInterfaceIdUninstallHelper;
extern const GUID kInterfaceIdIdentity;
extern const GUID kInterfaceIdPlatformInfo;

/* A new CUninstallHelper through IUninstallHelper, or null. */
SUninstallHelper* CreateUninstallHelper(const SKelvoModule* module);
