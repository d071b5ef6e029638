/* A C99 client of the unpacked package through the header's C view: the four entry points linked
   through an import library, an object created, asked, called and released. No C runtime: it
   starts at ClientEntry, so the same source links with lld-link and with mingw-w64. */
#include "client_output.h"

static int Run(void) {
    static unsigned char list[KELVO_CLASS_LIST_SIZE(1)];
    LONG size = 0;
    KelvoGetClassIDArray(0, &size);
    if (size != (LONG)sizeof list) {
        Print("unexpected class list size\n");
        return 1;
    }
    const LONG count = KelvoGetClassIDArray(list, &size);
    Print("classes: ");
    PrintDecimal(count);
    Print("\n");
    for (LONG i = 0; i < count; ++i) {
        PrintClassRecord(KELVO_CLASS_LIST_RECORD(list, i));
    }

    WCHAR location[262];
    LONG length = 262;
    if (KelvoGetLibraryLocation(location, &length) <= 0) {
        Print("no location\n");
        return 1;
    }
    PrintLocation(location);

    Print("lock count: ");
    PrintDecimal(KelvoModuleGetLockCount());
    Print("\n");
    IUninstallHelper* helper = 0;
    PrintStatus("created", KelvoGetClassObject(&CLSID_CUninstallHelper, &IID_IUninstallHelper,
                                               (void**)&helper));
    if (helper == 0) {
        return 1;
    }
    Print("lock count: ");
    PrintDecimal(KelvoModuleGetLockCount());
    Print("\n");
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
