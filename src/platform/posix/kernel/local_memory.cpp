// POSIX implementation of kernel32 LocalAlloc and LocalFree: fixed blocks from the C heap.
#include "platform/posix/kernel/resource_counters.h"
#include "platform/win32.h"

#include <cstdlib>
#include <cstring>

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    // Only fixed blocks exist here: a movable block's handle is not a pointer.
    if ((flags & ~static_cast<UINT>(LPTR)) != 0) {
        return nullptr;
    }
    // A zero-byte request still gets a distinct block, as on Windows.
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block == nullptr) {
        return nullptr;
    }
    if ((flags & LMEM_ZEROINIT) != 0) {
        std::memset(block, 0, bytes);
    }
    ++qaxutils::posix::Counters().m_localBlocks;
    return block;
}

HLOCAL LocalFree(HLOCAL memory) {
    if (memory != nullptr) {
        std::free(memory);
        --qaxutils::posix::Counters().m_localBlocks;
    }
    return nullptr;
}
