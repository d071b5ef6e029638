// POSIX implementation of user32 GetSystemMetrics: metrics set through control, 0 for the rest.
#include "platform/posix/system/system_facts.h"
#include "platform/win32.h"

int GetSystemMetrics(int index) {
    const qaxutils::posix::CLockedSystemFacts facts;
    const auto found = facts->m_metrics.find(index);
    return found == facts->m_metrics.end() ? 0 : found->second;
}
