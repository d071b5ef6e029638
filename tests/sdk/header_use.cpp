// The public header alone, used as a C++ client uses it: compiled, not run, in each language mode.
#include <qaxutils/qaxutils.h>

HRESULT AskToUninstall(const char* profile);
HRESULT AskPlatform(IPlatformInfo* info, BYTE* console);

HRESULT AskToUninstall(const char* profile) {
    void* object = nullptr;
    const HRESULT created =
        KelvoGetClassObject(&CLSID_CUninstallHelper, &IID_IUninstallHelper, &object);
    if (FAILED(created)) {
        return created;
    }
    IUninstallHelper* helper = static_cast<IUninstallHelper*>(object);
    IKelvoUnknown* identity = nullptr;
    if (SUCCEEDED(helper->QueryInterface(IID_IKelvoUnknown, reinterpret_cast<void**>(&identity)))) {
        identity->Release();
    }
    HRESULT status = helper->LaunchRegisteredUninstallFromProfile(profile, nullptr);
    if (status == QAXUTILS_E_FILE_NOT_FOUND) {
        status = helper->LaunchMsiUninstall("c", "q", "/x", "f", nullptr);
    }
    helper->Release();
    LONG size = 0;
    const PFN_KelvoGetClassIDArray getList = KelvoGetClassIDArray;
    return getList(nullptr, &size) == 0 && size == KELVO_CLASS_LIST_SIZE(1) ? status : E_UNEXPECTED;
}

HRESULT AskPlatform(IPlatformInfo* info, BYTE* console) {
    LONG code = 0;
    static_cast<void>(info->GetPlatformCode(&code));
    return info->IsConsoleSession(console);
}
