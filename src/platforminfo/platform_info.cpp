// CPlatformInfo's queries over the platform record and the checks run at every call.
#include "platforminfo/platform_info.h"

#include "object/creatable.h"
#include "platforminfo/administrator_check.h"
#include "platforminfo/console_session_check.h"
#include "platforminfo/platform_record.h"
#include "status/operation_boundary.h"

#include <initializer_list>

namespace qaxutils {
namespace {
// Every query answers S_OK, or E_POINTER without a place for the answer: a failing system call
// inside a check has already become its answer. The body never throws; the boundary keeps that
// true whatever it calls.
template <class TAnswer, class Body>
HRESULT Answer(TAnswer* answer, Body&& body) noexcept {
    if (answer == nullptr) {
        return E_POINTER;
    }
    return RunStatusOperation([&] {
        *answer = static_cast<TAnswer>(body(ClassifyPlatformOnce()));
        return S_OK;
    });
}

bool HasCode(const CPlatformRecord& record, std::initializer_list<LONG> codes) {
    for (const LONG code : codes) {
        if (record.m_platformCode == code) {
            return true;
        }
    }
    return false;
}
} // namespace

CPlatformInfo::CPlatformInfo() {
    ClassifyPlatformOnce();
}

HRESULT CPlatformInfo::GetPlatformCode(LONG* code) {
    return Answer(code, [](const CPlatformRecord& record) { return record.m_platformCode; });
}

HRESULT CPlatformInfo::IsKnownPlatform(BYTE* answer) {
    return Answer(answer, [](const CPlatformRecord& record) {
        return HasCode(record, {kPlatformWindows9x, kPlatformWindowsNT, kPlatformWindowsMe,
                                kPlatformWindowsXP});
    });
}

HRESULT CPlatformInfo::IsPlatformCode2Or3(BYTE* answer) {
    return Answer(answer, [](const CPlatformRecord& record) { return HasCode(record, {2, 3}); });
}

HRESULT CPlatformInfo::IsJapaneseKeyboard(BYTE* answer) {
    return Answer(answer,
                  [](const CPlatformRecord& record) { return record.m_isJapaneseKeyboard; });
}

HRESULT CPlatformInfo::IsDBCSEnabled(BYTE* answer) {
    return Answer(answer,
                  [](const CPlatformRecord&) { return GetSystemMetrics(SM_DBCSENABLED) == 1; });
}

HRESULT CPlatformInfo::IsNTPlatform(BYTE* answer) {
    return Answer(answer,
                  [](const CPlatformRecord& record) { return IsNTCode(record.m_platformCode); });
}

HRESULT CPlatformInfo::IsWindowsMe(BYTE* answer) {
    return Answer(answer, [](const CPlatformRecord& record) {
        return record.m_platformCode == kPlatformWindowsMe;
    });
}

HRESULT CPlatformInfo::IsWindowsXP(BYTE* answer) {
    return Answer(answer, [](const CPlatformRecord& record) {
        return record.m_platformCode == kPlatformWindowsXP;
    });
}

HRESULT CPlatformInfo::IsTerminalServer(BYTE* answer) {
    return Answer(answer, [](const CPlatformRecord& record) { return record.m_isTerminalServer; });
}

HRESULT CPlatformInfo::IsAdministrator(BYTE* answer) {
    return Answer(answer, IsAdministratorUser);
}

HRESULT CPlatformInfo::IsConsoleSession(BYTE* answer) {
    return Answer(answer, IsLocalActiveSession);
}

HRESULT CreatePlatformInfo(IPlatformInfo** platformInfo) {
    // The creation protocol without the creatable wrapper: the module lock count stays alone.
    return RunStatusOperation([platformInfo] {
        *platformInfo = nullptr;
        return CreateObject<CPlatformInfo, CUncounted<CPlatformInfo>>(
            &IID_IPlatformInfo, reinterpret_cast<void**>(platformInfo));
    });
}

} // namespace qaxutils
