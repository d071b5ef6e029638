// Reading a platform answer of unknown length into a buffer that grows until it fits.
#pragma once

#include "object/byte_array.h"
#include "platform/win32.h"
#include "profile/buffers/platform_read.h"
#include "profile/buffers/profile_buffer.h"

#include <cstring>
#include <utility>

namespace qaxutils {

struct CGrownBuffer {
    CByteArrayOwner m_bytes;
    DWORD m_size;   // bytes allocated
    DWORD m_filled; // what the platform reported placed, without the closing zero byte
};

// The size doubles from 1,024 before every call, so the first call gets 2,048 bytes; the call
// is repeated while it returns size - shortfall, the platform's sign of a cut answer. The old
// buffer goes before the new one is taken, so only one is held at a time. Memory that runs out,
// here or in the platform, raises E_OUTOFMEMORY.
DWORD NextGrowingBufferSize(DWORD size);

template <class Fill>
CGrownBuffer ReadIntoGrowingBuffer(DWORD shortfall, Fill&& fill) {
    CGrownBuffer grown{nullptr, 1024, 0};
    do {
        grown.m_bytes.reset();
        grown.m_size = NextGrowingBufferSize(grown.m_size);
        grown.m_bytes = AllocateZeroedBuffer(grown.m_size);
        grown.m_filled = CheckedPlatformRead(
            [&] { return fill(reinterpret_cast<LPSTR>(grown.m_bytes.get()), grown.m_size); });
    } while (grown.m_filled == grown.m_size - shortfall);
    return grown;
}

// A platform list in a grown buffer: terminated texts up to an empty one, within the characters
// it placed.
template <class Visit>
void ForEachListedText(const CGrownBuffer& listed, Visit&& visit) {
    const char* at = reinterpret_cast<const char*>(listed.m_bytes.get());
    // Never past the buffer's last byte, which stays zero, whatever the platform reported.
    const char* end = at + (listed.m_filled < listed.m_size ? listed.m_filled : listed.m_size - 1);
    while (at < end && *at != '\0') {
        const std::size_t length = strnlen(at, static_cast<std::size_t>(end - at));
        visit(at, length);
        at += length + 1;
    }
}

} // namespace qaxutils
