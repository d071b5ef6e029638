/* Every pointer argument of the binary interface that must be given, given as null: each call
   returns its failure value, hands out nothing and shows nothing. For the C hosts on Linux and
   under Wine, which reach the module only through its entry points and function tables. */
#pragma once

#include <qaxutils/qaxutils.h>
#include <stddef.h>

typedef struct SKelvoEntryPoints {
    PFN_KelvoGetClassObject m_getClassObject;
    PFN_KelvoModuleGetLockCount m_getLockCount;
    PFN_KelvoGetClassIDArray m_getClassIdArray;
    PFN_KelvoGetLibraryLocation m_getLibraryLocation;
} SKelvoEntryPoints;

typedef struct SNullCallTargets {
    const SKelvoEntryPoints* m_module;
    IUninstallHelper* m_helper;
    IKelvoUnknown* m_identity;
} SNullCallTargets;

/* What a call answers when it failed as it should but left the caller's out-pointer set. */
#define NULL_CALL_LEFT_OUT_POINTER_SET 1L

static inline long NullCallClassObject(const SNullCallTargets* targets, const CLSID* classId,
                                       const IID* interfaceId) {
    void* object = (void*)&object;
    HRESULT status = targets->m_module->m_getClassObject(classId, interfaceId, &object);
    return object == NULL ? (long)status : NULL_CALL_LEFT_OUT_POINTER_SET;
}

/* Row `row` of the table: sets what it calls and what it must answer, makes the call and returns
   its answer; sets *what to null past the last row. */
#define NULL_CALL_ROW(number, text, result, call)                                                  \
    case number:                                                                                   \
        *what = text;                                                                              \
        *expected = (long)(result);                                                                \
        return (long)(call)
static inline long NullCallRow(const SNullCallTargets* t, int row, const char** what,
                               long* expected) {
    const SKelvoEntryPoints* m = t->m_module;
    IUninstallHelper* h = t->m_helper;
    IKelvoUnknown* u = t->m_identity;
    unsigned char list[KELVO_CLASS_LIST_SIZE(1)];
    WCHAR location[262];
    switch (row) {
        NULL_CALL_ROW(0, "KelvoGetClassObject without an out-pointer", E_POINTER,
                      m->m_getClassObject(&CLSID_CUninstallHelper, &IID_IUninstallHelper, NULL));
        NULL_CALL_ROW(1, "KelvoGetClassObject without a class identifier", E_POINTER,
                      NullCallClassObject(t, NULL, &IID_IUninstallHelper));
        NULL_CALL_ROW(2, "KelvoGetClassObject without an interface identifier", E_POINTER,
                      NullCallClassObject(t, &CLSID_CUninstallHelper, NULL));
        NULL_CALL_ROW(3, "KelvoGetClassIDArray without a size", -1,
                      m->m_getClassIdArray(list, NULL));
        NULL_CALL_ROW(4, "KelvoGetClassIDArray without a buffer or a size", -1,
                      m->m_getClassIdArray(NULL, NULL));
        NULL_CALL_ROW(5, "KelvoGetLibraryLocation without a length", -1,
                      m->m_getLibraryLocation(location, NULL));
        NULL_CALL_ROW(6, "KelvoGetLibraryLocation without a buffer or a length", -1,
                      m->m_getLibraryLocation(NULL, NULL));
        NULL_CALL_ROW(7, "IUninstallHelper::QueryInterface(IUninstallHelper) without out-pointer",
                      E_POINTER, h->lpVtbl->QueryInterface(h, IID_IUninstallHelper, NULL));
        NULL_CALL_ROW(8, "IUninstallHelper::QueryInterface(IKelvoUnknown) without out-pointer",
                      E_POINTER, h->lpVtbl->QueryInterface(h, IID_IKelvoUnknown, NULL));
        NULL_CALL_ROW(9, "IUninstallHelper::QueryInterface(another interface) without out-pointer",
                      E_POINTER, h->lpVtbl->QueryInterface(h, IID_IPlatformInfo, NULL));
        NULL_CALL_ROW(10, "IKelvoUnknown::QueryInterface(IKelvoUnknown) without out-pointer",
                      E_POINTER, u->lpVtbl->QueryInterface(u, IID_IKelvoUnknown, NULL));
        NULL_CALL_ROW(11, "IKelvoUnknown::QueryInterface(IUninstallHelper) without out-pointer",
                      E_POINTER, u->lpVtbl->QueryInterface(u, IID_IUninstallHelper, NULL));
        /* The registered uninstall needs all four texts; without a profile it has none. */
        NULL_CALL_ROW(12, "LaunchRegisteredUninstallFromProfile without a profile name", E_POINTER,
                      h->lpVtbl->LaunchRegisteredUninstallFromProfile(h, NULL, NULL));
        NULL_CALL_ROW(13, "LaunchRegisteredUninstall without a caption", E_POINTER,
                      h->lpVtbl->LaunchRegisteredUninstall(h, NULL, "q", "name", "f", NULL));
        NULL_CALL_ROW(14, "LaunchRegisteredUninstall without a question", E_POINTER,
                      h->lpVtbl->LaunchRegisteredUninstall(h, "c", NULL, "name", "f", NULL));
        NULL_CALL_ROW(15, "LaunchRegisteredUninstall without a registration name", E_POINTER,
                      h->lpVtbl->LaunchRegisteredUninstall(h, "c", "q", NULL, "f", NULL));
        NULL_CALL_ROW(16, "LaunchRegisteredUninstall without a failure text", E_POINTER,
                      h->lpVtbl->LaunchRegisteredUninstall(h, "c", "q", "name", NULL, NULL));
    default:
        *what = NULL;
        return 0;
    }
}
#undef NULL_CALL_ROW

/* Runs every row on a helper that holds one reference and its identity pointer (one more);
   calls report(what, expected, observed) for each row that answered otherwise. Afterwards the
   object's count and the module lock count are checked: a refused request adds no reference and
   creates no object. Returns the number of reports. */
static inline int CheckNullPointerCalls(const SNullCallTargets* targets,
                                        void (*report)(const char* what, long expected,
                                                       long observed)) {
    int failures = 0;
    const LONG lockCount = targets->m_module->m_getLockCount();
    for (int row = 0;; ++row) {
        const char* what = NULL;
        long expected = 0;
        const long observed = NullCallRow(targets, row, &what, &expected);
        if (what == NULL) {
            break;
        }
        if (observed != expected) {
            report(what, expected, observed);
            ++failures;
        }
    }
    IUninstallHelper* helper = targets->m_helper;
    const ULONG added = helper->lpVtbl->AddRef(helper);
    helper->lpVtbl->Release(helper);
    if (added != 3) {
        report("the object's count after the refused calls (AddRef's answer)", 3, (long)added);
        ++failures;
    }
    if (targets->m_module->m_getLockCount() != lockCount) {
        report("the module lock count after the refused calls", (long)lockCount,
               (long)targets->m_module->m_getLockCount());
        ++failures;
    }
    return failures;
}
