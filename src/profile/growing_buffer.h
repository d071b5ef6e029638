// Reading a platform answer of unknown length into a buffer that grows until it fits.
#pragma once

#include "object/byte_array.h"
#include "platform/win32.h"
#include "profile/profile_buffer.h"

#include <utility>

namespace qaxutils {

struct CGrownBuffer {
    CByteArrayOwner m_bytes;
    DWORD m_size;   // bytes allocated
    DWORD m_filled; // what the platform reported placed, without the closing zero byte
};

// The size doubles from 1,024 before every call, so the first call gets 2,048 bytes; the call
// is repeated while it returns size - shortfall, the platform's sign of a cut answer. The old
// buffer goes before the new one is taken, so only one is held at a time.
DWORD NextGrowingBufferSize(DWORD size);

template <class Fill>
CGrownBuffer ReadIntoGrowingBuffer(DWORD shortfall, Fill&& fill) {
    CGrownBuffer grown{nullptr, 1024, 0};
    do {
        grown.m_bytes.reset();
        grown.m_size = NextGrowingBufferSize(grown.m_size);
        grown.m_bytes = AllocateZeroedBuffer(grown.m_size);
        grown.m_filled = fill(reinterpret_cast<LPSTR>(grown.m_bytes.get()), grown.m_size);
    } while (grown.m_filled == grown.m_size - shortfall);
    return grown;
}

} // namespace qaxutils
