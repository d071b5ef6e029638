// Identifier comparison: two identifiers are equal when all 16 bytes are.
#pragma once

#include "platform/win32.h"

#include <cstring>

namespace qaxutils {

static_assert(sizeof(GUID) == 16);

inline bool AreIdsEqual(const GUID& first, const GUID& second) noexcept {
    return std::memcmp(&first, &second, sizeof(GUID)) == 0;
}

} // namespace qaxutils
