// POSIX: Interlocked operations over C++20 atomic references.
#include "platform/win32.h"

#include <atomic>

LONG InterlockedIncrement(LONG volatile* addend) {
    return std::atomic_ref<LONG>(*const_cast<LONG*>(addend)).fetch_add(1) + 1;
}

LONG InterlockedDecrement(LONG volatile* addend) {
    return std::atomic_ref<LONG>(*const_cast<LONG*>(addend)).fetch_sub(1) - 1;
}
