#include "kelvo_module.h"

const GUID kClassIdUninstallHelper = {
    0x48474E83, 0x70ED, 0x4108, {0x82, 0x56, 0x46, 0x36, 0x2E, 0xCC, 0x34, 0xF2}};
const GUID kInterfaceIdUninstallHelper = {
    0x2A584953, 0x52E7, 0x4EAA, {0xA8, 0x1E, 0xFA, 0xC3, 0xA2, 0xBC, 0xF2, 0x37}};
const GUID kInterfaceIdIdentity = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID kInterfaceIdPlatformInfo = {
    0x07B4AB83, 0xF597, 0x4A96, {0xA3, 0x48, 0xE0, 0xFC, 0x93, 0x39, 0x85, 0xF6}};

int LoadKelvoModule(const char* path, SKelvoModule* module) {
    module->m_module = LoadLibraryA(path);
    if (!module->m_module) {
        return 0;
    }
    module->m_getClassObject =
        (PFN_KelvoGetClassObject)GetProcAddress(module->m_module, "KelvoGetClassObject");
    module->m_getLockCount =
        (PFN_KelvoModuleGetLockCount)GetProcAddress(module->m_module, "KelvoModuleGetLockCount");
    module->m_getClassIdArray =
        (PFN_KelvoGetClassIDArray)GetProcAddress(module->m_module, "KelvoGetClassIDArray");
    module->m_getLibraryLocation =
        (PFN_KelvoGetLibraryLocation)GetProcAddress(module->m_module, "KelvoGetLibraryLocation");
    return module->m_getClassObject && module->m_getLockCount && module->m_getClassIdArray &&
           module->m_getLibraryLocation;
}

SUninstallHelper* CreateUninstallHelper(const SKelvoModule* module) {
    void* object = NULL;
    if (module->m_getClassObject(&kClassIdUninstallHelper, &kInterfaceIdUninstallHelper, &object) <
        0) {
        return NULL;
    }
    return (SUninstallHelper*)object;
}
