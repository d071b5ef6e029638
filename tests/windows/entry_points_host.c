/* Loads the DLL with the real loader and checks its four entry points, its object lifetime through
   the lock count, and its string table. Argument: the DLL's path. */
#include "host_check.h"
#include "kelvo_module.h"

#include <stdio.h>
#include <string.h>
#include <support/null_pointer_calls.h>
#include <support/object_root_slots.h>
#include <wchar.h>

enum { kCanary = 0xA5, kRecordSize = 528, kClassListSize = 4 + kRecordSize };

static void CheckClassList(const SKelvoModule* module) {
    static const struct {
        int m_size;
        int m_useBuffer;
        int m_result;
        int m_sizeAfter;
    } kCases[] = {{0, 0, 0, kClassListSize},
                  {0, 1, 0, kClassListSize},
                  {kClassListSize - 1, 1, 0, kClassListSize},
                  {kClassListSize, 0, -1, kClassListSize},
                  {kClassListSize, 1, 1, kClassListSize},
                  {kClassListSize + 1, 1, 1, kClassListSize + 1}};
    for (size_t i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
        BYTE buffer[kClassListSize + 16];
        memset(buffer, kCanary, sizeof buffer);
        LONG size = kCases[i].m_size;
        LONG result = module->m_getClassIdArray(kCases[i].m_useBuffer ? buffer : NULL, &size);
        CHECK(result == kCases[i].m_result, "class list size %d: result %ld", kCases[i].m_size,
              (long)result);
        CHECK(size == kCases[i].m_sizeAfter, "class list size %d: size after %ld", kCases[i].m_size,
              (long)size);
        if (result != 1) {
            CHECK(buffer[0] == kCanary, "class list size %d: buffer written", kCases[i].m_size);
            continue;
        }
        LONG count;
        memcpy(&count, buffer, 4);
        CHECK(count == 1, "class list header %ld", (long)count);
        CHECK(memcmp(buffer + 4, &CLSID_CUninstallHelper, 16) == 0, "class identifier bytes");
        static const char kName[] = "QAXTREN.CLSID_CUninstallHelper.1";
        BYTE expected[512] = {0};
        for (size_t c = 0; c < sizeof kName - 1; ++c) {
            expected[2 * c] = (BYTE)kName[c];
        }
        CHECK(memcmp(buffer + 20, expected, sizeof expected) == 0,
              "class name field is not the UTF-16LE name followed by zeros");
        int untouched = 1;
        for (size_t b = kClassListSize; b < sizeof buffer; ++b) {
            untouched = untouched && buffer[b] == kCanary;
        }
        CHECK(untouched, "class list size %d: bytes after offset 531 written", kCases[i].m_size);
    }
}

static void CheckLibraryLocation(const SKelvoModule* module) {
    LONG length = 261;
    LONG result = module->m_getLibraryLocation(NULL, &length);
    CHECK(result == 0 && length == 262, "location length 261: %ld, length after %ld", (long)result,
          (long)length);
    length = 262;
    result = module->m_getLibraryLocation(NULL, &length);
    CHECK(result == -1, "location with no buffer: %ld", (long)result);

    WCHAR expected[MAX_PATH + 2] = {0};
    DWORD expectedLength = GetModuleFileNameW(module->m_module, expected, MAX_PATH + 2);
    char narrow[MAX_PATH + 2] = {0};
    DWORD narrowLength = GetModuleFileNameA(module->m_module, narrow, MAX_PATH + 2);

    WCHAR location[300];
    wmemset(location, 0xA5A5, 300);
    length = 262;
    result = module->m_getLibraryLocation(location, &length);
    CHECK(result == (LONG)narrowLength && result > 0, "location result %ld, narrow length %lu",
          (long)result, (unsigned long)narrowLength);
    CHECK(wcscmp(location, expected) == 0, "location is not the DLL's own path %ls", expected);
    CHECK(location[expectedLength] == 0 && location[expectedLength + 1] == 0xA5A5,
          "location terminator");
    CHECK(wcsstr(location, L"QAXUTILS.dll") != NULL, "location names %ls", location);

    /* A length far beyond the real buffer is not taken at its word: the work is the path's. */
    static const LONG overstated[] = {0x7FFFFFFF, 256L << 20};
    for (int i = 0; i < 2; ++i) {
        wmemset(location, 0xA5A5, 300);
        length = overstated[i];
        result = module->m_getLibraryLocation(location, &length);
        CHECK(result == (LONG)narrowLength && wcscmp(location, expected) == 0 &&
                  location[expectedLength + 1] == 0xA5A5,
              "location with length %ld: %ld", (long)overstated[i], (long)result);
    }
}

static void ReportNullCall(const char* what, long expected, long observed) {
    CHECK(0, "%s: expected 0x%08lX, observed 0x%08lX", what, (unsigned long)expected,
          (unsigned long)observed);
}

/* The table of null pointers that the Linux C host runs too. */
static void CheckNullPointers(const SKelvoModule* module) {
    const SKelvoEntryPoints entryPoints = {module->m_getClassObject, module->m_getLockCount,
                                           module->m_getClassIdArray, module->m_getLibraryLocation};
    IUninstallHelper* helper = CreateUninstallHelper(module);
    CHECK(helper != NULL, "IUninstallHelper for the null-pointer table");
    if (helper == NULL) {
        return;
    }
    IKelvoUnknown* identity = NULL;
    helper->lpVtbl->QueryInterface(helper, IID_IKelvoUnknown, (void**)&identity);
    CHECK(identity != NULL, "identity for the null-pointer table");
    if (identity != NULL) {
        const SNullCallTargets targets = {&entryPoints, helper, identity};
        CHECK(CheckNullPointerCalls(&targets, ReportNullCall) == 0, "null-pointer table");
        identity->lpVtbl->Release(identity);
    }
    helper->lpVtbl->Release(helper);
}

static void CheckObjectLifetime(const SKelvoModule* module) {
    CHECK(module->m_getLockCount() == 0, "lock count after load %ld",
          (long)module->m_getLockCount());

    CHECK(module->m_getClassObject(&CLSID_CUninstallHelper, &IID_IUninstallHelper, NULL) ==
              E_POINTER,
          "null out-pointer");
    CHECK(module->m_getLockCount() == 0, "lock count after E_POINTER");

    void* identity = NULL;
    HRESULT status =
        module->m_getClassObject(&CLSID_CUninstallHelper, &IID_IKelvoUnknown, &identity);
    CHECK(status == S_OK && identity != NULL, "identity interface: 0x%08lX", (unsigned long)status);
    CHECK(module->m_getLockCount() == 1, "lock count with one object %ld",
          (long)module->m_getLockCount());

    IUninstallHelper* helper = CreateUninstallHelper(module);
    CHECK(helper != NULL, "IUninstallHelper");
    CHECK(module->m_getLockCount() == 2, "lock count with two objects %ld",
          (long)module->m_getLockCount());
    if (helper) {
        CHECK(helper->lpVtbl->AddRef(helper) == 2, "AddRef on a fresh object");
        CHECK(helper->lpVtbl->Release(helper) == 1, "Release after AddRef");
        void* root = NULL;
        status = helper->lpVtbl->QueryInterface(helper, IID_IKelvoUnknown, &root);
        CHECK(status == S_OK && root != NULL && root != (void*)helper,
              "identity through the interface: 0x%08lX", (unsigned long)status);
        if (root) {
            IKelvoUnknown* rootObject = (IKelvoUnknown*)root;
            CHECK(rootObject->lpVtbl->Release(rootObject) == 1, "Release through the root");
        }
        void* other = (void*)1;
        status = helper->lpVtbl->QueryInterface(helper, IID_IPlatformInfo, &other);
        CHECK(status == E_NOINTERFACE, "QueryInterface for another interface: 0x%08lX",
              (unsigned long)status);
        CHECK(helper->lpVtbl->Release(helper) == 0, "last Release");
    }
    CHECK(module->m_getLockCount() == 1, "lock count after one release %ld",
          (long)module->m_getLockCount());
    if (identity) {
        ((IKelvoUnknown*)identity)->lpVtbl->Release((IKelvoUnknown*)identity);
    }
    CHECK(module->m_getLockCount() == 0, "lock count after both releases %ld",
          (long)module->m_getLockCount());

    /* A class that does not offer the interface, and a class the module does not have. */
    static const GUID* const kUnavailable[][2] = {{&CLSID_CUninstallHelper, &IID_IPlatformInfo},
                                                  {&IID_IUninstallHelper, &IID_IKelvoUnknown}};
    for (size_t i = 0; i < 2; ++i) {
        void* object = (void*)1;
        status = module->m_getClassObject(kUnavailable[i][0], kUnavailable[i][1], &object);
        CHECK(status == CLASS_E_CLASSNOTAVAILABLE && object == NULL, "unavailable case %u: 0x%08lX",
              (unsigned)i, (unsigned long)status);
        CHECK(module->m_getLockCount() == 0, "lock count after unavailable case %u", (unsigned)i);
    }
}

/* Objects made and released on many threads at once: every one is counted, and the count
   returns to 0. */
enum { kThreads = 8, kRounds = 200 };
typedef struct SThreadWork {
    const SKelvoModule* m_module;
    HANDLE m_allHold; /* set by the main thread once every worker holds an object */
    HANDLE m_holding; /* set by the worker when it holds its object */
    volatile LONG m_failures;
} SThreadWork;

static DWORD WINAPI MakeObjects(LPVOID argument) {
    SThreadWork* work = argument;
    for (int round = 0; round < kRounds; ++round) {
        IUninstallHelper* helper = CreateUninstallHelper(work->m_module);
        if (!helper) {
            InterlockedIncrement(&work->m_failures);
            continue;
        }
        helper->lpVtbl->Release(helper);
    }
    IUninstallHelper* held = CreateUninstallHelper(work->m_module);
    SetEvent(work->m_holding);
    WaitForSingleObject(work->m_allHold, INFINITE);
    if (held) {
        held->lpVtbl->Release(held);
    } else {
        InterlockedIncrement(&work->m_failures);
    }
    return 0;
}

static void CheckObjectsOnManyThreads(const SKelvoModule* module) {
    SThreadWork work[kThreads];
    HANDLE threads[kThreads];
    HANDLE holding[kThreads];
    HANDLE allHold = CreateEventA(NULL, TRUE, FALSE, NULL);
    for (int i = 0; i < kThreads; ++i) {
        work[i].m_module = module;
        work[i].m_allHold = allHold;
        work[i].m_holding = holding[i] = CreateEventA(NULL, TRUE, FALSE, NULL);
        work[i].m_failures = 0;
        threads[i] = CreateThread(NULL, 0, MakeObjects, &work[i], 0, NULL);
    }
    WaitForMultipleObjects(kThreads, holding, TRUE, INFINITE);
    LONG held = module->m_getLockCount();
    CHECK(held == kThreads, "lock count with one object on each of %d threads: %ld", kThreads,
          (long)held);
    SetEvent(allHold);
    WaitForMultipleObjects(kThreads, threads, TRUE, INFINITE);
    LONG failures = 0;
    for (int i = 0; i < kThreads; ++i) {
        failures += work[i].m_failures;
        CloseHandle(threads[i]);
        CloseHandle(holding[i]);
    }
    CloseHandle(allHold);
    CHECK(failures == 0, "%ld objects could not be made on the threads", (long)failures);
    CHECK(module->m_getLockCount() == 0, "lock count after the threads %ld",
          (long)module->m_getLockCount());
}

static void CheckStringTable(HMODULE dll) {
    static const char* const kStrings[] = {"QAXUTILS", "Do you want to uninstall this product?",
                                           "Uninstall", "Failed to launch uninstaller"};
    /* Ids 1 to 4 share the first block of the table, in English (United States). */
    CHECK(FindResourceExA(dll, (LPCSTR)RT_STRING, MAKEINTRESOURCEA(1),
                          MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)) != NULL,
          "no string table block in language 1033");
    for (UINT id = 1; id <= 4; ++id) {
        char text[128] = {0};
        int length = LoadStringA(dll, id, text, sizeof text);
        CHECK(length == (int)strlen(kStrings[id - 1]) && strcmp(text, kStrings[id - 1]) == 0,
              "string %u is \"%s\"", id, text);
    }
    char text[16] = "untouched";
    CHECK(LoadStringA(dll, 5, text, sizeof text) == 0, "string 5 exists: \"%s\"", text);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: entry_points_host DLL\n");
        return 2;
    }
    SKelvoModule module;
    CHECK(LoadKelvoModule(argv[1], &module), "cannot load %s with its four entry points (%lu)",
          argv[1], (unsigned long)GetLastError());
    if (module.m_module && module.m_getClassObject) {
        CheckObjectLifetime(&module);
        long observed = 0;
        const char* failed =
            CheckObjectRootSlots(module.m_getClassObject, module.m_getLockCount, &observed);
        CHECK(failed == NULL, "%s: 0x%08lX", failed ? failed : "", (unsigned long)observed);
        CheckNullPointers(&module);
        CheckClassList(&module);
        CheckLibraryLocation(&module);
        CheckObjectsOnManyThreads(&module);
        CheckStringTable(module.m_module);
        /* Detach and a second attach: the module starts again from a lock count of 0. */
        CHECK(FreeLibrary(module.m_module), "FreeLibrary");
        CHECK(LoadKelvoModule(argv[1], &module) && module.m_getLockCount() == 0, "second load");
        IUninstallHelper* helper = CreateUninstallHelper(&module);
        CHECK(helper && module.m_getLockCount() == 1, "object after the second load");
        if (helper) {
            helper->lpVtbl->Release(helper);
        }
        FreeLibrary(module.m_module);
    }
    return ReportChecks();
}
