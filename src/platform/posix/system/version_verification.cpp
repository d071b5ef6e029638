// POSIX implementation of the run-time exports VerSetConditionMask and VerifyVersionInfoA over
// the emulated system facts.
#include "platform/posix/system/version_verification.h"

#include "platform/posix/system/system_facts.h"

namespace qaxutils::posix {
namespace {
// Each type bit owns three bits of the condition mask, in the order of the type bits.
constexpr int kConditionBits = 3;
constexpr int kTypeBitCount = 8;
constexpr int kSuiteNameIndex = 6; // VER_SUITENAME is 1 << 6

BYTE ConditionFor(ULONGLONG conditionMask, int typeIndex) {
    return static_cast<BYTE>(conditionMask >> (typeIndex * kConditionBits) & 0x7);
}
} // namespace

ULONGLONG WINAPI VerSetConditionMask(ULONGLONG conditionMask, DWORD typeMask, BYTE condition) {
    for (int index = 0; index < kTypeBitCount; ++index) {
        if ((typeMask & (1u << index)) != 0) {
            conditionMask |= static_cast<ULONGLONG>(condition & 0x7) << (index * kConditionBits);
        }
    }
    return conditionMask;
}

BOOL WINAPI VerifyVersionInfoA(OSVERSIONINFOEXA* versionInfo, DWORD typeMask,
                               ULONGLONG conditionMask) {
    if (typeMask != VER_SUITENAME) {
        return FALSE;
    }
    const WORD systemSuites = CLockedSystemFacts()->m_version.m_suiteMask;
    const WORD wanted = versionInfo->wSuiteMask;
    switch (ConditionFor(conditionMask, kSuiteNameIndex)) {
    case VER_AND:
        return (systemSuites & wanted) == wanted ? TRUE : FALSE;
    case VER_OR:
        return (systemSuites & wanted) != 0 ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

} // namespace qaxutils::posix
