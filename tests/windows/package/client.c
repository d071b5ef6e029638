/* A C99 client of the unpacked package through the header's C view: the four entry points linked
   through an import library, an object created, asked, called and released. No C runtime: it
   starts at ClientEntry, so the same source links with lld-link and with mingw-w64. */
#include "client_common.h"

static int Run(void) {
    if (PrintModuleFacts() != 0) {
        return 1;
    }
    IUninstallHelper* helper = 0;
    PrintStatus("created", KelvoGetClassObject(&CLSID_CUninstallHelper, &IID_IUninstallHelper,
                                               (void**)&helper));
    if (helper == 0) {
        return 1;
    }
    PrintLockCount();
    PrintStatus("QueryInterface without an out-pointer",
                helper->lpVtbl->QueryInterface(helper, IID_IUninstallHelper, 0));
    IKelvoUnknown* identity = 0;
    PrintStatus("identity",
                helper->lpVtbl->QueryInterface(helper, IID_IKelvoUnknown, (void**)&identity));
    if (identity != 0) {
        identity->lpVtbl->Release(identity);
    }
    /* A registration that nobody made: the registry read fails before anything is shown. */
    PrintStatus("LaunchRegisteredUninstall",
                helper->lpVtbl->LaunchRegisteredUninstall(helper, "Caption", "Question?",
                                                          "NoSuchClientProduct", "Failed", 0));
    Print("released: ");
    PrintDecimal((long)helper->lpVtbl->Release(helper));
    Print(", lock count: ");
    PrintDecimal(KelvoModuleGetLockCount());
    Print("\n");
    return 0;
}

void ClientEntry(void) {
    ExitProcess((unsigned)Run());
}
