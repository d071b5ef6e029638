#include "profile/buffers/profile_buffer.h"

#include "status/com_error.h"

namespace qaxutils {

CByteArrayOwner AllocateZeroedBuffer(std::size_t count) {
    CByteArrayOwner buffer(AllocateZeroedByteArray(count));
    if (buffer == nullptr) {
        throw _com_error(E_OUTOFMEMORY);
    }
    return buffer;
}

} // namespace qaxutils
