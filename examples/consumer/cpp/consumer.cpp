// A product's program in C++: lists the module's classes, creates the uninstall helper and runs
// the registered uninstall that an encrypted profile describes.
//
//     consumer PROFILE
//
// Exit 0 when the operation succeeded (whatever the user answered), 1 when it failed.
#include <cstdio>
#include <cstring>
#include <memory>
#include <qaxutils/qaxutils.h>
#include <string>
#include <vector>

namespace {
// An interface pointer that gives its reference back when it goes.
struct CReleaseInterface {
    void operator()(IKelvoUnknown* object) const { object->Release(); }
};
template <class TInterface>
using CInterfacePointer = std::unique_ptr<TInterface, CReleaseInterface>;

std::string DescribeClass(const KelvoClassRecord& record) {
    const CLSID& id = record.classId;
    char text[40];
    std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned long>(id.Data1), unsigned{id.Data2}, unsigned{id.Data3},
                  unsigned{id.Data4[0]}, unsigned{id.Data4[1]}, unsigned{id.Data4[2]},
                  unsigned{id.Data4[3]}, unsigned{id.Data4[4]}, unsigned{id.Data4[5]},
                  unsigned{id.Data4[6]}, unsigned{id.Data4[7]});
    std::string line = std::string(text) + " ";
    // Class names are ASCII; anything else is shown as '?'.
    for (int c = 0; c < KELVO_CLASS_NAME_LENGTH && record.name[c] != 0; ++c) {
        line += record.name[c] < 0x80 ? static_cast<char>(record.name[c]) : '?';
    }
    return line;
}

std::vector<KelvoClassRecord> ListClasses() {
    LONG size = 0;
    // A first call with no room answers the size needed.
    KelvoGetClassIDArray(nullptr, &size);
    std::vector<unsigned char> list(size > 0 ? static_cast<std::size_t>(size) : 1u);
    const LONG count = KelvoGetClassIDArray(list.data(), &size);
    std::vector<KelvoClassRecord> records(count > 0 ? static_cast<std::size_t>(count) : 0u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::memcpy(&records[i], KELVO_CLASS_LIST_RECORD(list.data(), i), sizeof records[i]);
    }
    return records;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: consumer PROFILE\n");
        return 2;
    }
    const std::vector<KelvoClassRecord> classes = ListClasses();
    for (const KelvoClassRecord& record : classes) {
        std::printf("%s\n", DescribeClass(record).c_str());
    }
    if (classes.empty()) {
        std::fprintf(stderr, "consumer: the module lists no class\n");
        return 1;
    }

    void* object = nullptr;
    HRESULT status = KelvoGetClassObject(&CLSID_CUninstallHelper, &IID_IUninstallHelper, &object);
    if (FAILED(status)) {
        std::fprintf(stderr, "consumer: KelvoGetClassObject: 0x%08lX\n",
                     static_cast<unsigned long>(status));
        return 1;
    }
    const CInterfacePointer<IUninstallHelper> helper(static_cast<IUninstallHelper*>(object));
    status = helper->LaunchRegisteredUninstallFromProfile(argv[1], nullptr);
    std::printf("LaunchRegisteredUninstallFromProfile: 0x%08lX\n",
                static_cast<unsigned long>(status));
    return FAILED(status) ? 1 : 0;
}
