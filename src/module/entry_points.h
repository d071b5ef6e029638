// The four exported entry points, the module's only outside. Plain C linkage.
#pragma once

#include "platform/win32.h"

extern "C" {

// A new object of the class, handed out through the requested interface.
KELVO_EXPORT HRESULT KELVO_CALL KelvoGetClassObject(const CLSID* classId, const IID* interfaceId,
                                                    void** object);
// The number of the module's live creatable objects.
KELVO_EXPORT LONG KELVO_CALL KelvoModuleGetLockCount();
// Fills the class list (4-byte count, then one 528-byte record per class); the number of
// records, 0 with the needed size stored when *size is too small, -1 for a missing buffer.
KELVO_EXPORT LONG KELVO_CALL KelvoGetClassIDArray(void* buffer, LONG* size);
// The library's full path in UTF-16; its narrow length, 0 with the needed length stored when
// *length is too small, -1 for a missing buffer.
KELVO_EXPORT LONG KELVO_CALL KelvoGetLibraryLocation(WCHAR* buffer, LONG* length);
}
