/* A product's program in C: lists the module's classes, creates the uninstall helper and runs the
   registered uninstall that an encrypted profile describes.

       consumer PROFILE

   Exit 0 when the operation succeeded (whatever the user answered), 1 when it failed. */
#include <qaxutils/qaxutils.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void PrintClass(const KelvoClassRecord* record) {
    const CLSID* id = &record->classId;
    int c;
    printf("{%08lX-%04X-%04X-%02X%02X-", (unsigned long)id->Data1, (unsigned)id->Data2,
           (unsigned)id->Data3, (unsigned)id->Data4[0], (unsigned)id->Data4[1]);
    for (c = 2; c < 8; ++c) {
        printf("%02X", (unsigned)id->Data4[c]);
    }
    printf("} ");
    /* Class names are ASCII; anything else is shown as '?'. */
    for (c = 0; c < KELVO_CLASS_NAME_LENGTH && record->name[c] != 0; ++c) {
        putchar(record->name[c] < 0x80 ? (char)record->name[c] : '?');
    }
    putchar('\n');
}

static int ListClasses(void) {
    LONG size = 0;
    LONG count;
    LONG i;
    unsigned char* list;
    /* A first call with no room answers the size needed. */
    KelvoGetClassIDArray(NULL, &size);
    list = (unsigned char*)malloc(size > 0 ? (size_t)size : 1u);
    if (list == NULL) {
        return 0;
    }
    count = KelvoGetClassIDArray(list, &size);
    for (i = 0; i < count; ++i) {
        KelvoClassRecord record;
        memcpy(&record, KELVO_CLASS_LIST_RECORD(list, i), sizeof record);
        PrintClass(&record);
    }
    free(list);
    return count > 0;
}

int main(int argc, char** argv) {
    IUninstallHelper* helper = NULL;
    HRESULT status;
    if (argc != 2) {
        fprintf(stderr, "usage: consumer PROFILE\n");
        return 2;
    }
    if (!ListClasses()) {
        fprintf(stderr, "consumer: the module lists no class\n");
        return 1;
    }
    status = KelvoGetClassObject(&CLSID_CUninstallHelper, &IID_IUninstallHelper, (void**)&helper);
    if (FAILED(status)) {
        fprintf(stderr, "consumer: KelvoGetClassObject: 0x%08lX\n", (unsigned long)status);
        return 1;
    }
    status = helper->lpVtbl->LaunchRegisteredUninstallFromProfile(helper, argv[1], NULL);
    helper->lpVtbl->Release(helper);
    printf("LaunchRegisteredUninstallFromProfile: 0x%08lX\n", (unsigned long)status);
    return FAILED(status) ? 1 : 0;
}
