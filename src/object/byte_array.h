// The module's byte-array allocation: buffers that operations hand out and callers free.
#pragma once

#include "platform/win32.h"

#include <cstddef>
#include <memory>
#include <new>

namespace qaxutils {

// Null when memory is exhausted; never throws.
inline BYTE* AllocateByteArray(std::size_t count) noexcept {
    return new (std::nothrow) BYTE[count];
}

// The matching deallocation for every buffer handed out by the module.
inline void FreeByteArray(BYTE* buffer) noexcept {
    delete[] buffer;
}

struct CByteArrayDeleter {
    void operator()(BYTE* buffer) const noexcept { FreeByteArray(buffer); }
};

// Scoped owner of a buffer from AllocateByteArray.
using CByteArrayOwner = std::unique_ptr<BYTE[], CByteArrayDeleter>;

} // namespace qaxutils
