/* Hosts the module from C through the public header's C view: entry points found with dlsym,
   objects called through their function tables (lpVtbl), as a client built with any compiler would.
 */
#include <dlfcn.h>
#include <qaxutils/qaxutils.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <support/null_pointer_calls.h>
#include <support/object_root_slots.h>

static int g_failures = 0;

static void Expect(int condition, const char* what, long long observed) {
    if (!condition) {
        fprintf(stderr, "abi_host: %s (observed %lld / 0x%llx)\n", what, observed,
                (unsigned long long)observed);
        ++g_failures;
    }
}

static void ReportNullCall(const char* what, long expected, long observed) {
    fprintf(stderr, "abi_host: %s: expected 0x%lx, observed 0x%lx\n", what, (unsigned long)expected,
            (unsigned long)observed);
    ++g_failures;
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
    SKelvoEntryPoints module;
    *(void**)&module.m_getClassObject = dlsym(library, "KelvoGetClassObject");
    *(void**)&module.m_getLockCount = dlsym(library, "KelvoModuleGetLockCount");
    *(void**)&module.m_getClassIdArray = dlsym(library, "KelvoGetClassIDArray");
    *(void**)&module.m_getLibraryLocation = dlsym(library, "KelvoGetLibraryLocation");
    const PFN_KelvoGetClassObject getClassObject = module.m_getClassObject;
    const PFN_KelvoModuleGetLockCount getLockCount = module.m_getLockCount;
    const PFN_KelvoGetClassIDArray getClassIdArray = module.m_getClassIdArray;
    const PFN_KelvoGetLibraryLocation getLibraryLocation = module.m_getLibraryLocation;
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
    const SNullCallTargets targets = {&module, helper, identity};
    CheckNullPointerCalls(&targets, ReportNullCall);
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
    /* The Windows Installer operations take null texts as they are, and no profile as empty. */
    status = helper->lpVtbl->LaunchMsiUninstall(helper, NULL, NULL, NULL, NULL, NULL);
    Expect(status == S_OK, "slot 4 with every text null answered No", status);
    status = helper->lpVtbl->LaunchMsiUninstallFromProfile(helper, NULL, NULL);
    Expect(status == S_OK, "slot 3 without a profile name answered No", status);

    Expect(helper->lpVtbl->Release(helper) == 0, "last Release", 0);
    Expect(getLockCount() == 0, "lock count after the last Release", getLockCount());

    long observed = 0;
    const char* failed = CheckObjectRootSlots(getClassObject, getLockCount, &observed);
    Expect(failed == NULL, failed, observed);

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
