// POSIX: the emulated system facts that the version, keyboard, metrics, token, library and
// session operations answer from, behind one lock.
#pragma once

#include "platform/win32.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qaxutils::posix {

// What GetVersionExA reports; GetVersion packs the same numbers. The defaults are the emulated
// system's: NT 5.1, build 2600, Service Pack 3, Terminal Services in single-user mode.
struct CSystemVersion {
    DWORD m_majorVersion = 5;
    DWORD m_minorVersion = 1;
    DWORD m_buildNumber = 2600;
    DWORD m_platformId = VER_PLATFORM_WIN32_NT;
    std::string m_servicePack = "Service Pack 3";
    WORD m_suiteMask = VER_SUITE_TERMINAL | VER_SUITE_SINGLEUSERTS;
};

// A group of the process token: its SID as text ("S-1-5-32-544") and its attributes.
struct CTokenGroup {
    std::string m_sid;
    DWORD m_attributes = SE_GROUP_MANDATORY | SE_GROUP_ENABLED_BY_DEFAULT | SE_GROUP_ENABLED;
};

// A token group: the SID's bytes and the group's attributes.
struct CSidAndAttributes {
    std::vector<BYTE> m_sid;
    DWORD m_attributes = 0;
};

struct CSystemFacts {
    CSystemVersion m_version;
    // GetVersion's value where it is not the packed m_version.
    std::optional<DWORD> m_versionValueOverride;
    bool m_versionQueryFails = false;
    std::function<void()> m_versionQueryObserver;
    int m_keyboardType = 4;
    int m_keyboardSubtype = 0;
    std::map<int, int> m_metrics;
    // Unset: the groups of the real process.
    std::optional<std::vector<CSidAndAttributes>> m_tokenGroups;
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
    static DWORD PackVersion(const CSystemVersion& version);
};

// The facts under the layer's lock, for as long as the value lives.
class CLockedSystemFacts {
public:
    CLockedSystemFacts();
    CSystemFacts* operator->() const noexcept { return &m_facts; }
    CSystemFacts& operator*() const noexcept { return m_facts; }

private:
    std::scoped_lock<std::mutex> m_lock;
    CSystemFacts& m_facts;
};

// Library names as the loader compares them: ASCII lower case, ".dll" added when the name has no
// extension.
std::string NormaliseLibraryName(const char* name);

} // namespace qaxutils::posix
