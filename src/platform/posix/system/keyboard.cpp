// POSIX implementation of user32 GetKeyboardType, answered from the emulated system facts.
#include "platform/posix/system/system_facts.h"
#include "platform/win32.h"

namespace {
// An enhanced keyboard's twelve function keys; the emulation reports them for every type.
constexpr int kFunctionKeyCount = 12;
} // namespace

int GetKeyboardType(int typeFlag) {
    const qaxutils::posix::CLockedSystemFacts facts;
    switch (typeFlag) {
    case 0:
        return facts->m_keyboardType;
    case 1:
        return facts->m_keyboardSubtype;
    case 2:
        return kFunctionKeyCount;
    default:
        return 0;
    }
}
