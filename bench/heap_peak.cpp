// Replaces the global allocation operators of the benchmark program that links this file, so
// that its heap use can be counted exactly (malloc_usable_size gives a block's size on release).
#include "heap_peak.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
// Both counters hold usable block sizes, which can exceed the sizes asked for.
std::atomic<std::size_t> g_inUse{0};
std::atomic<std::size_t> g_peak{0};

// A request for zero bytes still takes one, because malloc(0) may return null and that would look
// like a failure here.
void* CountedAllocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        return nullptr;
    }
    // The atomic += returns the total including this block, so each thread compares a value that
    // was really reached.
    const std::size_t now = g_inUse += malloc_usable_size(block);
    std::size_t peak = g_peak.load();
    // A failed exchange reloads peak; the loop ends once now is stored or another thread has
    // recorded at least as much.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return block;
}

void CountedRelease(void* block) noexcept {
    if (block != nullptr) {
        // The size must be read before free, while the block is still valid.
        g_inUse -= malloc_usable_size(block);
        std::free(block);
    }
}
} // namespace

namespace qaxutils::bench {
std::size_t HeapBytesInUse() {
    return g_inUse.load();
}
void ResetHeapPeak() {
    // Starting from the present use rather than zero gives HeapPeakGrowth a difference of 0 when
    // its call allocates nothing.
    g_peak = g_inUse.load();
}
std::size_t HeapPeak() {
    return g_peak.load();
}
} // namespace qaxutils::bench

void* operator new(std::size_t size) {
    if (void* block = CountedAllocate(size)) {
        return block;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocate(size);
}
void operator delete(void* block) noexcept {
    CountedRelease(block);
}
void operator delete[](void* block) noexcept {
    CountedRelease(block);
}
// The size passed in is ignored: release must subtract the same usable size that allocation added.
void operator delete(void* block, std::size_t) noexcept {
    CountedRelease(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    CountedRelease(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    CountedRelease(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    CountedRelease(block);
}
