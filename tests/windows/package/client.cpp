// A C++17 client of the unpacked package through the header's C++ view (abstract classes, the
// identifiers as inline constants): the same calls and output as client.c. No C++ or C runtime:
// no exceptions, no type information, nothing allocated.
#include "client_common.h"

namespace {
int Run() {
    if (PrintModuleFacts() != 0) {
        return 1;
    }
    void* object = nullptr;
    PrintStatus("created",
                KelvoGetClassObject(&CLSID_CUninstallHelper, &IID_IUninstallHelper, &object));
    auto* helper = static_cast<IUninstallHelper*>(object);
    if (helper == nullptr) {
        return 1;
    }
    PrintLockCount();
    PrintStatus("QueryInterface without an out-pointer",
                helper->QueryInterface(IID_IUninstallHelper, nullptr));
    void* identity = nullptr;
    PrintStatus("identity", helper->QueryInterface(IID_IKelvoUnknown, &identity));
    if (identity != nullptr) {
        static_cast<IKelvoUnknown*>(identity)->Release();
    }
    PrintStatus("LaunchRegisteredUninstall",
                helper->LaunchRegisteredUninstall("Caption", "Question?", "NoSuchClientProduct",
                                                  "Failed", nullptr));
    Print("released: ");
    PrintDecimal(static_cast<long>(helper->Release()));
    Print(", lock count: ");
    PrintDecimal(KelvoModuleGetLockCount());
    Print("\n");
    return 0;
}
} // namespace

extern "C" void ClientEntry() {
    ExitProcess(static_cast<unsigned>(Run()));
}
