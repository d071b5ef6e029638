#include "profile/buffers/growing_buffer.h"

#include "status/com_error.h"

namespace qaxutils {

DWORD NextGrowingBufferSize(DWORD size) {
    if (size > 0x7FFFFFFFu) {
        throw _com_error(E_OUTOFMEMORY);
    }
    return 2 * size;
}

} // namespace qaxutils
