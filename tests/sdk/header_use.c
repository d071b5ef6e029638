/* The public header alone, used as a C client uses it: compiled, not run, in each language mode. */
#include <qaxutils/qaxutils.h>
#include <string.h>

HRESULT CountClasses(LONG* count);
HRESULT AskToUninstall(const char* profile);
HRESULT AskPlatform(IPlatformInfo* info, BYTE* console);

HRESULT CountClasses(LONG* count) {
    static unsigned char list[KELVO_CLASS_LIST_SIZE(1)];
    KelvoClassRecord record;
    LONG size = (LONG)sizeof list;
    PFN_KelvoGetClassIDArray getList = KelvoGetClassIDArray;
    *count = getList(list, &size);
    if (*count > 0) {
        memcpy(&record, KELVO_CLASS_LIST_RECORD(list, 0), sizeof record);
        return memcmp(&record.classId, &CLSID_CUninstallHelper, sizeof(CLSID)) == 0 ? S_OK : E_FAIL;
    }
    return QAXUTILS_E_FILE_NOT_FOUND;
}

HRESULT AskToUninstall(const char* profile) {
    IUninstallHelper* helper = NULL;
    IKelvoUnknown* identity = NULL;
    HRESULT status =
        KelvoGetClassObject(&CLSID_CUninstallHelper, &IID_IUninstallHelper, (void**)&helper);
    if (FAILED(status)) {
        return status == CLASS_E_CLASSNOTAVAILABLE ? E_NOINTERFACE : status;
    }
    if (SUCCEEDED(helper->lpVtbl->QueryInterface(helper, IID_IKelvoUnknown, (void**)&identity))) {
        identity->lpVtbl->Release(identity);
    }
    status = helper->lpVtbl->LaunchRegisteredUninstallFromProfile(helper, profile, NULL);
    if (status == QAXUTILS_E_MORE_DATA || status == E_POINTER) {
        status = helper->lpVtbl->LaunchMsiUninstall(helper, "c", "q", "/x", "f", NULL);
    }
    helper->lpVtbl->Release(helper);
    return KelvoModuleGetLockCount() == 0 ? status : E_UNEXPECTED;
}

HRESULT AskPlatform(IPlatformInfo* info, BYTE* console) {
    WCHAR location[262];
    LONG length = 262;
    LONG code = 0;
    (void)KelvoGetLibraryLocation(location, &length);
    (void)info->lpVtbl->GetPlatformCode(info, &code);
    return info->lpVtbl->IsConsoleSession(info, console);
}
