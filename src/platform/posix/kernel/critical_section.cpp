// POSIX: critical sections as recursive mutexes (a Windows critical section may be re-entered by
// its owning thread), built in the section's own storage.
#include "platform/win32.h"

#include <mutex>
#include <new>

namespace {
static_assert(sizeof(std::recursive_mutex) <= sizeof(CRITICAL_SECTION::m_storage) &&
              alignof(std::recursive_mutex) <= alignof(CRITICAL_SECTION));

std::recursive_mutex& MutexOf(LPCRITICAL_SECTION section) {
    return *std::launder(reinterpret_cast<std::recursive_mutex*>(section->m_storage));
}
} // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
    new (section->m_storage) std::recursive_mutex();
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
    MutexOf(section).lock();
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
    MutexOf(section).unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
    MutexOf(section).~recursive_mutex();
}
