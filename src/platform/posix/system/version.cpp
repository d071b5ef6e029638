// POSIX implementation of the kernel32 version queries, answered from the emulated system facts.
#include "platform/posix/system/system_facts.h"
#include "platform/win32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Copies the emulated version into the caller's structure, or packs it into GetVersion's single
// value. GetVersionExA first runs the observer, if one is set, then checks the structure's size
// and reads the facts under a second lock. The observer is copied out and called with no lock
// held, so it can change the facts without deadlock, and the query that triggered it already
// reports the change.
BOOL GetVersionExA(LPOSVERSIONINFOA versionInfo) {
    std::function<void()> observer;
    {
        qaxutils::posix::CLockedSystemFacts facts;
        observer = facts->m_versionQueryObserver;
    }
    if (observer) {
        observer();
    }
    // As on Windows, the size field says which of the two structures the caller passes.
    const DWORD size = versionInfo->dwOSVersionInfoSize;
    if (size != sizeof(OSVERSIONINFOA) && size != sizeof(OSVERSIONINFOEXA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    qaxutils::posix::CLockedSystemFacts facts;
    if (facts->m_versionQueryFails) {
        return FALSE;
    }
    const qaxutils::posix::CSystemVersion& version = facts->m_version;
    versionInfo->dwMajorVersion = version.m_majorVersion;
    versionInfo->dwMinorVersion = version.m_minorVersion;
    versionInfo->dwBuildNumber = version.m_buildNumber;
    versionInfo->dwPlatformId = version.m_platformId;
    std::memset(versionInfo->szCSDVersion, 0, sizeof(versionInfo->szCSDVersion));
    // At most one byte less than the array is copied, so the zero fill leaves a terminator.
    std::memcpy(versionInfo->szCSDVersion, version.m_servicePack.data(),
                std::min(version.m_servicePack.size(), sizeof(versionInfo->szCSDVersion) - 1));
    // The smaller structure ends before these fields.
    if (size == sizeof(OSVERSIONINFOEXA)) {
        auto* extended = reinterpret_cast<LPOSVERSIONINFOEXA>(versionInfo);
        // The number comes from the text, so the two cannot disagree.
        unsigned servicePack = 0;
        // "Service Pack 3" gives 3; text that does not match leaves 0.
        std::sscanf(version.m_servicePack.c_str(), "Service Pack %u", &servicePack);
        extended->wServicePackMajor = static_cast<WORD>(servicePack);
        extended->wServicePackMinor = 0;
        extended->wSuiteMask = version.m_suiteMask;
        extended->wProductType = VER_NT_WORKSTATION;
        extended->wReserved = 0;
    }
    return TRUE;
}

DWORD GetVersion() {
    const qaxutils::posix::CLockedSystemFacts facts;
    // A set override wins, so this value can differ from what GetVersionExA reports.
    return facts->m_versionValueOverride.value_or(
        qaxutils::posix::CSystemFacts::PackVersion(facts->m_version));
}
