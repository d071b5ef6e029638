// Run-time look-up of a library export as the function type it is known to have.
#pragma once

#include "platform/win32.h"

namespace qaxutils {

// Null when the library or the export is missing.
template <class TFunction>
TFunction LookUpExport(HMODULE library, LPCSTR name) {
    if (library == nullptr) {
        return nullptr;
    }
    // Through the generic function pointer type, the one conversion that keeps its meaning.
    return reinterpret_cast<TFunction>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

} // namespace qaxutils
