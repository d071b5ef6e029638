// Sizes shared by every cipher operation.
#pragma once

#include "platform/win32.h"

#include <cstdint>

namespace qaxutils {

constexpr DWORD kCipherBlockBytes = 16;

// Lengths reach the cipher as signed 32-bit bit counts, so one call covers at most this many bytes
// (the largest multiple of 16 whose bit count still fits).
constexpr DWORD kMaxBytesPerCall = 268435440;

// A byte count rounded up to whole blocks; wide, so that no count can wrap.
constexpr std::uint64_t RoundUpToBlocks(std::uint64_t byteCount) {
    return (byteCount + kCipherBlockBytes - 1) & ~std::uint64_t{kCipherBlockBytes - 1};
}

} // namespace qaxutils
