// The heap's peak use while a call runs, counted by this program's own operator new and delete.
#pragma once

#include <cstddef>

namespace qaxutils::bench {

std::size_t HeapBytesInUse();
// Starts a new peak at the present use.
void ResetHeapPeak();
std::size_t HeapPeak();

// Bytes the heap held at its highest while call() ran, beyond what it held before.
template <typename Call>
std::size_t HeapPeakGrowth(Call&& call) {
    const std::size_t before = HeapBytesInUse();
    ResetHeapPeak();
    call();
    return HeapPeak() - before;
}

} // namespace qaxutils::bench
