#include "profile/profile_buffer.h"

#include "status/com_error.h"

#include <cstring>

namespace qaxutils {

CByteArrayOwner AllocateZeroedBuffer(std::size_t count) {
    CByteArrayOwner buffer(AllocateByteArray(count));
    if (buffer == nullptr) {
        throw _com_error(E_OUTOFMEMORY);
    }
    std::memset(buffer.get(), 0, count);
    return buffer;
}

} // namespace qaxutils
