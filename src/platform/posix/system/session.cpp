// POSIX implementation of the run-time exports WTSQuerySessionInformationA and WTSFreeMemory over
// the emulated session facts (by default the real session: remote under SSH, else the console).
#include "platform/posix/kernel/resource_counters.h"
#include "platform/posix/system/real_system.h"
#include "platform/posix/system/session_exports.h"
#include "platform/posix/system/system_facts.h"

#include <cstring>
#include <new>

namespace qaxutils::posix {
namespace {
// Answers session queries with a heap copy of one value, which the caller owns until WTSFreeMemory
// releases it. A query checks its arguments, copies the facts it needs under the lock, then hands
// out the value through one template that also reports its size. The session buffer counter rises
// with a copy and falls with its release, so it shows the buffers still held.
template <class T>
BOOL HandOut(T value, LPSTR* buffer, DWORD* bytesReturned) {
    char* copy = new (std::nothrow) char[sizeof(T)];
    if (copy == nullptr) {
        return FALSE;
    }
    std::memcpy(copy, &value, sizeof(T));
    ++Counters().m_sessionBuffers;
    *buffer = copy;
    *bytesReturned = sizeof(T);
    return TRUE;
}
} // namespace

BOOL WINAPI WTSQuerySessionInformationA(HANDLE server, DWORD sessionId, WTS_INFO_CLASS infoClass,
                                        LPSTR* buffer, DWORD* bytesReturned) {
    if (server != WTS_CURRENT_SERVER_HANDLE || sessionId != WTS_CURRENT_SESSION ||
        buffer == nullptr || bytesReturned == nullptr) {
        return FALSE;
    }
    std::optional<USHORT> protocol;
    WTS_CONNECTSTATE_CLASS state = WTSActive;
    {
        // The lock ends with this block, before the environment is read and memory is allocated.
        const CLockedSystemFacts facts;
        if (facts->m_failingSessionQueries.contains(infoClass)) {
            return FALSE;
        }
        protocol = facts->m_sessionProtocol;
        state = facts->m_sessionState;
    }
    switch (infoClass) {
    case WTSClientProtocolType:
        // The explicit type fixes the byte count the caller sees.
        return HandOut<USHORT>(protocol ? *protocol : ReadSessionProtocol(), buffer, bytesReturned);
    case WTSConnectState:
        return HandOut<DWORD>(state, buffer, bytesReturned);
    default:
        return FALSE;
    }
}

void WINAPI WTSFreeMemory(LPVOID memory) {
    if (memory != nullptr) {
        // The cast must match the char array that HandOut allocated.
        delete[] static_cast<char*>(memory);
        --Counters().m_sessionBuffers;
    }
}

} // namespace qaxutils::posix
