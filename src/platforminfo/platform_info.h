// CPlatformInfo: answers eleven questions about the system the module runs on. Its construction
// classifies the platform once per process; it does not count in the module lock count.
#pragma once

#include "object/object_with_interface.h"

#include <qaxutils/qaxutils.h>

namespace qaxutils {

class CPlatformInfo : public CObjectWithInterface<IPlatformInfo, IID_IPlatformInfo> {
public:
    CPlatformInfo();

    HRESULT KELVO_CALL GetPlatformCode(LONG* code) override;
    HRESULT KELVO_CALL IsKnownPlatform(BYTE* answer) override;
    HRESULT KELVO_CALL IsPlatformCode2Or3(BYTE* answer) override;
    HRESULT KELVO_CALL IsJapaneseKeyboard(BYTE* answer) override;
    HRESULT KELVO_CALL IsDBCSEnabled(BYTE* answer) override;
    HRESULT KELVO_CALL IsNTPlatform(BYTE* answer) override;
    HRESULT KELVO_CALL IsWindowsMe(BYTE* answer) override;
    HRESULT KELVO_CALL IsWindowsXP(BYTE* answer) override;
    HRESULT KELVO_CALL IsTerminalServer(BYTE* answer) override;
    HRESULT KELVO_CALL IsAdministrator(BYTE* answer) override;
    HRESULT KELVO_CALL IsConsoleSession(BYTE* answer) override;

protected:
    // Destroyed through the root's Destroy only.
    ~CPlatformInfo() = default;
};

// The library's way to a CPlatformInfo: a new object per call, handed out as IPlatformInfo with
// a reference count of 1. E_OUTOFMEMORY when it cannot be built; *platformInfo is null then.
HRESULT CreatePlatformInfo(IPlatformInfo** platformInfo);

} // namespace qaxutils
