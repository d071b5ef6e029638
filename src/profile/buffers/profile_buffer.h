// Working buffers of the profile operations: zero-filled, owned, and never null.
#pragma once

#include "object/byte_array.h"

#include <cstddef>

namespace qaxutils {

// A zero-filled buffer of count bytes; exhausted memory raises E_OUTOFMEMORY.
CByteArrayOwner AllocateZeroedBuffer(std::size_t count);

} // namespace qaxutils
