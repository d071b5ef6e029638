// POSIX: the emulated system facts that the version, keyboard, metrics, token, library and
// session operations answer from, behind one lock, and the counts of what they have handed out.
#pragma once

#include "platform/control/system_control.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qaxutils::posix {

// A token group: the SID's bytes and the group's attributes.
struct SidAndAttributes {
    std::vector<BYTE> m_sid;
    DWORD m_attributes = 0;
};

struct SystemFacts {
    control::SystemVersion m_version;
    DWORD m_versionValue = PackVersion(m_version);
    bool m_versionQueryFails = false;
    std::function<void()> m_versionQueryObserver;
    int m_keyboardType = 4;
    int m_keyboardSubtype = 0;
    std::map<int, int> m_metrics;
    // Unset: the groups of the real process.
    std::optional<std::vector<SidAndAttributes>> m_tokenGroups;
    bool m_tokenOpenFails = false;
    bool m_tokenQueryFails = false;
    // Normalised library names, and "library!export" pairs.
    std::set<std::string> m_unavailableLibraries;
    std::set<std::string> m_unavailableExports;
    // Unset: remote under SSH, else the console.
    std::optional<USHORT> m_sessionProtocol;
    WTS_CONNECTSTATE_CLASS m_sessionState = WTSActive;
    std::set<int> m_failingSessionQueries;

    // GetVersion's layout: major in the low byte, minor in the next, the build in the high word
    // (NT) and the top bit set on systems that are not NT.
    static DWORD PackVersion(const control::SystemVersion& version);
};

// The facts under the layer's lock, for as long as the value lives.
class CLockedSystemFacts {
public:
    CLockedSystemFacts();
    SystemFacts* operator->() const noexcept { return &m_facts; }
    SystemFacts& operator*() const noexcept { return m_facts; }

private:
    std::scoped_lock<std::mutex> m_lock;
    SystemFacts& m_facts;
};

// What the layer has handed out and not yet got back (the control census reads them).
struct SystemCounters {
    std::atomic<int> m_openHandles{0};
    std::atomic<int> m_liveSids{0};
    std::atomic<int> m_localBlocks{0};
    std::atomic<int> m_sessionBuffers{0};
    std::atomic<int> m_libraryLoads{0};
};
SystemCounters& Counters() noexcept;

// Library names as the loader compares them: ASCII lower case, ".dll" added when the name has no
// extension.
std::string NormaliseLibraryName(const char* name);

} // namespace qaxutils::posix
