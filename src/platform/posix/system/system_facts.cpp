// POSIX: the emulated system facts behind their lock.
#include "platform/posix/system/system_facts.h"

#include "platform/module_lifetime.h"
#include "platform/posix/kernel/ascii_case.h"

namespace qaxutils::posix {
namespace {
// Guards one shared set of facts. The mutex is not recursive, so a thread that holds a
// CLockedSystemFacts must not create another.
std::mutex g_factsMutex;
} // namespace

DWORD CSystemFacts::PackVersion(const CSystemVersion& version) {
    const DWORD numbers = (version.m_majorVersion & 0xFF) | (version.m_minorVersion & 0xFF) << 8;
    if (version.m_platformId == VER_PLATFORM_WIN32_NT) {
        // Version 5.1 build 2600 packs to 0x0A280105. The 0x7FFF mask keeps the top bit clear, as
        // that bit marks systems that are not NT.
        return numbers | (version.m_buildNumber & 0x7FFF) << 16;
    }
    return numbers | 0x80000000;
}

CLockedSystemFacts::CLockedSystemFacts()
    : m_lock(g_factsMutex), m_facts([]() -> CSystemFacts& {
          static CModuleLifetime<CSystemFacts> facts;
          return facts.Object();
      }()) {}

std::string NormaliseLibraryName(const char* name) {
    std::string normalised = LowerAscii(name);
    if (normalised.find('.') == std::string::npos) {
        normalised += ".dll";
    }
    return normalised;
}

} // namespace qaxutils::posix
