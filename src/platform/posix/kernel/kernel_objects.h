// POSIX: the table behind HANDLE values. Objects that the layer hands out as handles (tokens)
// live here until CloseHandle.
#pragma once

#include "platform/win32.h"

#include <memory>

namespace qaxutils::posix {

class CKernelObject {
public:
    virtual ~CKernelObject() = default;
};

// The new handle for the object.
HANDLE InsertKernelObject(std::shared_ptr<CKernelObject> object);
// The object behind a handle, or null for a closed or unknown one.
std::shared_ptr<CKernelObject> FindKernelObject(HANDLE handle);

// GetCurrentProcess's pseudo handle.
inline HANDLE CurrentProcessPseudoHandle() noexcept {
    return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-1));
}

} // namespace qaxutils::posix
