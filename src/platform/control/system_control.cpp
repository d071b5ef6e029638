// POSIX implementation of the system control seam over the emulated system facts.
#include "platform/control/system_control.h"

#include "platform/posix/kernel/resource_counters.h"
#include "platform/posix/system/sid_layout.h"
#include "platform/posix/system/system_facts.h"

#include <utility>

namespace qaxutils::control {
namespace {
using posix::CLockedSystemFacts;

template <class Key>
void SetMembership(std::set<Key>& set, Key key, bool isMember) {
    if (isMember) {
        set.insert(std::move(key));
    } else {
        set.erase(key);
    }
}
} // namespace

void SetSystemVersion(const CSystemVersion& version) {
    const CLockedSystemFacts facts;
    facts->m_version = version;
    facts->m_versionValueOverride.reset();
}

void SetVersionQueryFails(bool fails) {
    CLockedSystemFacts()->m_versionQueryFails = fails;
}

void SetVersionValue(DWORD value) {
    CLockedSystemFacts()->m_versionValueOverride = value;
}

void SetVersionQueryObserver(std::function<void()> observer) {
    CLockedSystemFacts()->m_versionQueryObserver = std::move(observer);
}

void SetKeyboardType(int type, int subtype) {
    const CLockedSystemFacts facts;
    facts->m_keyboardType = type;
    facts->m_keyboardSubtype = subtype;
}

void SetSystemMetric(int index, int value) {
    CLockedSystemFacts()->m_metrics[index] = value;
}

void SetTokenGroups(const std::vector<CTokenGroup>& groups) {
    CLockedSystemFacts()->m_tokenGroups = posix::ParseTokenGroups(groups);
}

void SetTokenOpenFails(bool fails) {
    CLockedSystemFacts()->m_tokenOpenFails = fails;
}

void SetTokenQueryFails(bool fails) {
    CLockedSystemFacts()->m_tokenQueryFails = fails;
}

void SetLibraryAvailable(const char* library, bool available) {
    SetMembership(CLockedSystemFacts()->m_unavailableLibraries,
                  posix::NormaliseLibraryName(library), !available);
}

void SetExportAvailable(const char* library, const char* exportName, bool available) {
    SetMembership(CLockedSystemFacts()->m_unavailableExports,
                  posix::NormaliseLibraryName(library) + "!" + exportName, !available);
}

void SetSessionProtocol(USHORT protocol) {
    CLockedSystemFacts()->m_sessionProtocol = protocol;
}

void SetSessionState(WTS_CONNECTSTATE_CLASS state) {
    CLockedSystemFacts()->m_sessionState = state;
}

void SetSessionQueryFails(WTS_INFO_CLASS infoClass, bool fails) {
    SetMembership(CLockedSystemFacts()->m_failingSessionQueries, static_cast<int>(infoClass),
                  fails);
}

void ResetSystem() {
    // Swapped with a named default rather than assigned from a temporary: GCC 12 at -O3 takes the
    // temporary's string for uninitialised.
    posix::CSystemFacts defaults;
    std::swap(*CLockedSystemFacts(), defaults);
}

CSystemResourceCensus TakeSystemResourceCensus() {
    const posix::CSystemCounters& counters = posix::Counters();
    return {counters.m_openHandles, counters.m_liveSids, counters.m_localBlocks,
            counters.m_sessionBuffers, counters.m_libraryLoads};
}

} // namespace qaxutils::control
