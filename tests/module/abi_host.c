/* Hosts the module from C: entry points found with dlsym, objects called through the slot
   indexes of their function tables, as a client built with any compiler would. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

typedef int32_t HRESULT;
typedef struct {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
} Guid;

/* An object is a pointer to its table of operations. */
typedef void (*AnyFn)(void);
typedef struct Object {
    AnyFn* table;
} Object;

typedef HRESULT (*GetClassObjectFn)(const Guid*, const Guid*, void**);
typedef int32_t (*GetLockCountFn)(void);
typedef int32_t (*GetClassIdArrayFn)(void*, int32_t*);
typedef int32_t (*GetLibraryLocationFn)(uint16_t*, int32_t*);
typedef HRESULT (*QueryInterfaceFn)(Object*, Guid, void**);
typedef uint32_t (*CountFn)(Object*);
typedef void (*DestroyFn)(Object*);
typedef void (*FinalReleaseFn)(Object*);
typedef HRESULT (*FinalConstructFn)(Object*);
typedef HRESULT (*FromProfileFn)(Object*, const char*, void*);
typedef HRESULT (*LaunchFn)(Object*, const char*, const char*, const char*, const char*, void*);

static const Guid kClassId = {
    0x48474E83, 0x70ED, 0x4108, {0x82, 0x56, 0x46, 0x36, 0x2E, 0xCC, 0x34, 0xF2}};
static const Guid kHelperId = {
    0x2A584953, 0x52E7, 0x4EAA, {0xA8, 0x1E, 0xFA, 0xC3, 0xA2, 0xBC, 0xF2, 0x37}};
static const Guid kIdentityId = {0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

static int g_failures = 0;

static void Expect(int condition, const char* what, long long observed) {
    if (!condition) {
        fprintf(stderr, "abi_host: %s (observed %lld / 0x%llx)\n", what, observed,
                (unsigned long long)observed);
        ++g_failures;
    }
}

#define SLOT(object, index, type) ((type)((object)->table[index]))

/* The root's own slots, reached through the identity pointer: 3 destroys the object, 4 is the
   final-release hook (no effect), 5 the final-construct hook (S_OK). */
static void CheckRootSlots(GetClassObjectFn getClassObject, GetLockCountFn getLockCount) {
    Object* root = NULL;
    HRESULT status = getClassObject(&kClassId, &kIdentityId, (void**)&root);
    Expect(status == 0 && root != NULL, "creating the helper for its identity", status);
    if (root == NULL) {
        return;
    }
    status = SLOT(root, 5, FinalConstructFn)(root);
    Expect(status == 0, "FinalConstruct in slot 5 answers S_OK", status);
    SLOT(root, 4, FinalReleaseFn)(root);
    const int32_t live = getLockCount();
    Expect(live == 1, "FinalRelease in slot 4 leaves the object alive", live);
    if (live != 1) {
        return;
    }
    Expect(SLOT(root, 1, CountFn)(root) == 2 && SLOT(root, 2, CountFn)(root) == 1,
           "the count after the hooks", 0);
    SLOT(root, 3, DestroyFn)(root);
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
    GetClassObjectFn getClassObject;
    GetLockCountFn getLockCount;
    GetClassIdArrayFn getClassIdArray;
    GetLibraryLocationFn getLibraryLocation;
    *(void**)&getClassObject = dlsym(library, "KelvoGetClassObject");
    *(void**)&getLockCount = dlsym(library, "KelvoModuleGetLockCount");
    *(void**)&getClassIdArray = dlsym(library, "KelvoGetClassIDArray");
    *(void**)&getLibraryLocation = dlsym(library, "KelvoGetLibraryLocation");
    if (!getClassObject || !getLockCount || !getClassIdArray || !getLibraryLocation) {
        fprintf(stderr, "abi_host: an entry point is missing\n");
        return 1;
    }

    Expect(getLockCount() == 0, "lock count after load", getLockCount());

    Object* helper = NULL;
    HRESULT status = getClassObject(&kClassId, &kHelperId, (void**)&helper);
    Expect(status == 0 && helper != NULL, "creating the helper", status);
    if (helper == NULL) {
        return 1;
    }
    Expect(getLockCount() == 1, "lock count with one object", getLockCount());
    Expect(SLOT(helper, 1, CountFn)(helper) == 2, "AddRef in slot 1", 0);
    Expect(SLOT(helper, 2, CountFn)(helper) == 1, "Release in slot 2", 0);

    Object* identity = NULL;
    status = SLOT(helper, 0, QueryInterfaceFn)(helper, kIdentityId, (void**)&identity);
    Expect(status == 0 && identity != NULL && identity != helper,
           "QueryInterface in slot 0 gives a distinct identity pointer", status);
    Object* again = NULL;
    status = SLOT(identity, 0, QueryInterfaceFn)(identity, kHelperId, (void**)&again);
    Expect(status == 0 && again == helper, "the identity answers the helper interface", status);
    Expect(SLOT(again, 2, CountFn)(again) == 2, "releasing the second helper reference", 0);
    Expect(SLOT(identity, 2, CountFn)(identity) == 1, "releasing the identity", 0);

    /* No such profile: slot 3 still asks (answered "No"), slot 5 has no registration name. */
    status = SLOT(helper, 3, FromProfileFn)(helper, "no-such-profile.ini", NULL);
    Expect(status == 0, "slot 3 with a missing profile answered No", status);
    status = SLOT(helper, 5, FromProfileFn)(helper, "no-such-profile.ini", NULL);
    Expect(status == (HRESULT)0x80004003, "slot 5 with a missing profile", status);
    status = SLOT(helper, 6, LaunchFn)(helper, NULL, "q", "name", "f", NULL);
    Expect(status == (HRESULT)0x80004003, "slot 6 refuses a null caption", status);
    status = SLOT(helper, 6, LaunchFn)(helper, "c", "q", "NoSuchProduct", "f", NULL);
    Expect(status == (HRESULT)0x80070002, "slot 6 with no registration", status);
    /* Answered "No" by the test's setting: the operation ends normally. */
    status = SLOT(helper, 4, LaunchFn)(helper, "c", "q", "/x", "f", NULL);
    Expect(status == 0, "slot 4 answered No", status);

    Expect(SLOT(helper, 2, CountFn)(helper) == 0, "last Release", 0);
    Expect(getLockCount() == 0, "lock count after the last Release", getLockCount());

    CheckRootSlots(getClassObject, getLockCount);

    unsigned char list[600];
    int32_t size = 0;
    Expect(getClassIdArray(NULL, &size) == 0 && size == 532, "class list size", size);
    memset(list, 0xCD, sizeof list);
    Expect(getClassIdArray(list, &size) == 1, "class list count", 0);
    Expect(memcmp(list + 4, &kClassId, 16) == 0, "class identifier in the list", 0);
    Expect(list[20] == 'Q' && list[21] == 0, "class name in UTF-16LE", list[20]);
    Expect(list[532] == 0xCD, "nothing written after the list", list[532]);

    uint16_t location[262];
    int32_t length = 262;
    const int32_t narrow = getLibraryLocation(location, &length);
    Expect(narrow > 0 && location[0] == '/' && location[narrow] == 0, "library location", narrow);

    dlclose(library);
    return g_failures == 0 ? 0 : 1;
}
