/* Hosts the module from C through the public header's C view: entry points found with dlsym,
   objects called through their function tables (lpVtbl), as a client built with any compiler would.
 */
#include <dlfcn.h>
#include <qaxutils/qaxutils.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static int g_failures = 0;

static void Expect(int condition, const char* what, long long observed) {
    if (!condition) {
        fprintf(stderr, "abi_host: %s (observed %lld / 0x%llx)\n", what, observed,
                (unsigned long long)observed);
        ++g_failures;
    }
}

/* The object root's table, reached through the identity pointer: the identity operations, then
   the slots 3 to 5 that only the module's own objects have (clients see the first three). */
typedef struct SObjectRootSlots {
    IKelvoUnknownVtbl m_identity;
    void(KELVO_CALL* Destroy)(IKelvoUnknown* self);
    void(KELVO_CALL* FinalRelease)(IKelvoUnknown* self);
    HRESULT(KELVO_CALL* FinalConstruct)(IKelvoUnknown* self);
} SObjectRootSlots;
#define ROOT_SLOTS(identity) ((const SObjectRootSlots*)(identity)->lpVtbl)

/* The root's own slots, reached through the identity pointer: 3 destroys the object, 4 is the
   final-release hook (no effect), 5 the final-construct hook (S_OK). */
static void CheckRootSlots(PFN_KelvoGetClassObject getClassObject,
                           PFN_KelvoModuleGetLockCount getLockCount) {
    IKelvoUnknown* root = NULL;
    HRESULT status = getClassObject(&CLSID_CUninstallHelper, &IID_IKelvoUnknown, (void**)&root);
    Expect(status == S_OK && root != NULL, "creating the helper for its identity", status);
    if (root == NULL) {
        return;
    }
    status = ROOT_SLOTS(root)->FinalConstruct(root);
    Expect(status == S_OK, "FinalConstruct in slot 5 answers S_OK", status);
    ROOT_SLOTS(root)->FinalRelease(root);
    const LONG live = getLockCount();
    Expect(live == 1, "FinalRelease in slot 4 leaves the object alive", live);
    if (live != 1) {
        return;
    }
    Expect(root->lpVtbl->AddRef(root) == 2 && root->lpVtbl->Release(root) == 1,
           "the count after the hooks", 0);
    ROOT_SLOTS(root)->Destroy(root);
    Expect(getLockCount() == 0, "slot 3 destroys the object", getLockCount());
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: abi_host LIBRARY\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "abi_host: %s\n", dlerror());
        return 1;
    }
    PFN_KelvoGetClassObject getClassObject;
    PFN_KelvoModuleGetLockCount getLockCount;
    PFN_KelvoGetClassIDArray getClassIdArray;
    PFN_KelvoGetLibraryLocation getLibraryLocation;
    *(void**)&getClassObject = dlsym(library, "KelvoGetClassObject");
    *(void**)&getLockCount = dlsym(library, "KelvoModuleGetLockCount");
    *(void**)&getClassIdArray = dlsym(library, "KelvoGetClassIDArray");
    *(void**)&getLibraryLocation = dlsym(library, "KelvoGetLibraryLocation");
    if (!getClassObject || !getLockCount || !getClassIdArray || !getLibraryLocation) {
        fprintf(stderr, "abi_host: an entry point is missing\n");
        return 1;
    }

    Expect(getLockCount() == 0, "lock count after load", getLockCount());

    IUninstallHelper* helper = NULL;
    HRESULT status =
        getClassObject(&CLSID_CUninstallHelper, &IID_IUninstallHelper, (void**)&helper);
    Expect(status == S_OK && helper != NULL, "creating the helper", status);
    if (helper == NULL) {
        return 1;
    }
    Expect(getLockCount() == 1, "lock count with one object", getLockCount());
    Expect(helper->lpVtbl->AddRef(helper) == 2, "AddRef in slot 1", 0);
    Expect(helper->lpVtbl->Release(helper) == 1, "Release in slot 2", 0);

    IKelvoUnknown* identity = NULL;
    status = helper->lpVtbl->QueryInterface(helper, IID_IKelvoUnknown, (void**)&identity);
    Expect(status == S_OK && identity != NULL && (void*)identity != (void*)helper,
           "QueryInterface in slot 0 gives a distinct identity pointer", status);
    IUninstallHelper* again = NULL;
    status = identity->lpVtbl->QueryInterface(identity, IID_IUninstallHelper, (void**)&again);
    Expect(status == S_OK && again == helper, "the identity answers the helper interface", status);
    Expect(again->lpVtbl->Release(again) == 2, "releasing the second helper reference", 0);
    Expect(identity->lpVtbl->Release(identity) == 1, "releasing the identity", 0);

    /* No such profile: slot 3 still asks (answered "No"), slot 5 has no registration name. */
    status = helper->lpVtbl->LaunchMsiUninstallFromProfile(helper, "no-such-profile.ini", NULL);
    Expect(status == S_OK, "slot 3 with a missing profile answered No", status);
    status =
        helper->lpVtbl->LaunchRegisteredUninstallFromProfile(helper, "no-such-profile.ini", NULL);
    Expect(status == E_POINTER, "slot 5 with a missing profile", status);
    status = helper->lpVtbl->LaunchRegisteredUninstall(helper, NULL, "q", "name", "f", NULL);
    Expect(status == E_POINTER, "slot 6 refuses a null caption", status);
    status =
        helper->lpVtbl->LaunchRegisteredUninstall(helper, "c", "q", "NoSuchProduct", "f", NULL);
    Expect(status == QAXUTILS_E_FILE_NOT_FOUND, "slot 6 with no registration", status);
    /* Answered "No" by the test's setting: the operation ends normally. */
    status = helper->lpVtbl->LaunchMsiUninstall(helper, "c", "q", "/x", "f", NULL);
    Expect(status == S_OK, "slot 4 answered No", status);

    Expect(helper->lpVtbl->Release(helper) == 0, "last Release", 0);
    Expect(getLockCount() == 0, "lock count after the last Release", getLockCount());

    CheckRootSlots(getClassObject, getLockCount);

    unsigned char list[600];
    LONG size = 0;
    Expect(getClassIdArray(NULL, &size) == 0 && size == KELVO_CLASS_LIST_SIZE(1), "class list size",
           size);
    memset(list, 0xCD, sizeof list);
    Expect(getClassIdArray(list, &size) == 1, "class list count", 0);
    KelvoClassRecord record;
    memcpy(&record, KELVO_CLASS_LIST_RECORD(list, 0), sizeof record);
    Expect(memcmp(&record.classId, &CLSID_CUninstallHelper, sizeof(CLSID)) == 0,
           "class identifier in the list", 0);
    Expect(list[20] == 'Q' && list[21] == 0, "class name in UTF-16LE", list[20]);
    Expect(list[532] == 0xCD, "nothing written after the list", list[532]);

    WCHAR location[262];
    LONG length = 262;
    const int32_t narrow = getLibraryLocation(location, &length);
    Expect(narrow > 0 && location[0] == '/' && location[narrow] == 0, "library location", narrow);

    dlclose(library);
    return g_failures == 0 ? 0 : 1;
}
