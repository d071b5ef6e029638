// The module's byte-array allocation: buffers that operations hand out and callers free.
#pragma once

#include "platform/win32.h"

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace qaxutils {

// Null when memory is exhausted; never throws.
inline BYTE* AllocateByteArray(std::size_t count) noexcept {
    return static_cast<BYTE*>(std::malloc(count != 0 ? count : 1));
}

// The same, filled with zero bytes. Large buffers come as fresh zero pages, so the part that is
// never written costs no memory.
inline BYTE* AllocateZeroedByteArray(std::size_t count) noexcept {
    return static_cast<BYTE*>(std::calloc(count != 0 ? count : 1, 1));
}

// The matching deallocation for every buffer handed out by the module.
inline void FreeByteArray(BYTE* buffer) noexcept {
    std::free(buffer);
}

struct CByteArrayDeleter {
    void operator()(BYTE* buffer) const noexcept { FreeByteArray(buffer); }
};

// Scoped owner of a buffer from AllocateByteArray.
using CByteArrayOwner = std::unique_ptr<BYTE[], CByteArrayDeleter>;

} // namespace qaxutils
