#include "kelvo_module.h"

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

IUninstallHelper* CreateUninstallHelper(const SKelvoModule* module) {
    void* object = NULL;
    if (module->m_getClassObject(&CLSID_CUninstallHelper, &IID_IUninstallHelper, &object) < 0) {
        return NULL;
    }
    return (IUninstallHelper*)object;
}
