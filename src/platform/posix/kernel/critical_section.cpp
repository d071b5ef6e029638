// POSIX: critical sections as recursive mutexes (a Windows critical section may be re-entered by
// its owning thread).
#include "platform/win32.h"

#include <mutex>
#include <new>

namespace {
std::recursive_mutex& MutexOf(LPCRITICAL_SECTION section) {
    return *static_cast<std::recursive_mutex*>(section->m_impl);
}
} // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
    section->m_impl = new std::recursive_mutex();
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
    MutexOf(section).lock();
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
    MutexOf(section).unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
    delete &MutexOf(section);
    section->m_impl = nullptr;
}
