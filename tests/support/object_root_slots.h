/* The object root's own slots, for the C hosts on Linux and under Wine: they reach them through
   the raw function table, as the root lays it out, since clients only ever see the first three. */
#pragma once

#include <qaxutils/qaxutils.h>
#include <stddef.h>

/* The root's table, reached through the identity pointer: the identity operations, then the
   slots 3 to 5 that only the module's own objects have. */
typedef struct SObjectRootSlots {
    IKelvoUnknownVtbl m_identity;
    void(KELVO_CALL* Destroy)(IKelvoUnknown* self);
    void(KELVO_CALL* FinalRelease)(IKelvoUnknown* self);
    HRESULT(KELVO_CALL* FinalConstruct)(IKelvoUnknown* self);
} SObjectRootSlots;
#define ROOT_SLOTS(identity) ((const SObjectRootSlots*)(identity)->lpVtbl)

/* Calls slots 5, 4 and 3 of a new helper's root: 5 is the final-construct hook (S_OK), 4 the
   final-release hook (no effect), 3 destroys the object. Null when all hold; otherwise what
   failed, with the value seen in *observed. */
static inline const char* CheckObjectRootSlots(PFN_KelvoGetClassObject getClassObject,
                                               PFN_KelvoModuleGetLockCount getLockCount,
                                               long* observed) {
    IKelvoUnknown* root = NULL;
    HRESULT status = getClassObject(&CLSID_CUninstallHelper, &IID_IKelvoUnknown, (void**)&root);
    *observed = (long)status;
    if (status != S_OK || root == NULL) {
        return "creating the helper for its identity";
    }
    status = ROOT_SLOTS(root)->FinalConstruct(root);
    *observed = (long)status;
    if (status != S_OK) {
        return "FinalConstruct in slot 5 answers S_OK";
    }
    ROOT_SLOTS(root)->FinalRelease(root);
    *observed = (long)getLockCount();
    if (*observed != 1) {
        return "FinalRelease in slot 4 leaves the object alive";
    }
    *observed = 0;
    if (root->lpVtbl->AddRef(root) != 2 || root->lpVtbl->Release(root) != 1) {
        return "the count after the hooks";
    }
    ROOT_SLOTS(root)->Destroy(root);
    *observed = (long)getLockCount();
    if (*observed != 0) {
        return "slot 3 destroys the object";
    }
    return NULL;
}
