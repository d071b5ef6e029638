// IPlatformInfo: the operation interface of CPlatformInfo. Every query writes its answer through
// the pointer it is given and returns S_OK; yes/no answers are one byte, 1 or 0.
#pragma once

#include "object/identity_interface.h"

struct IPlatformInfo : IKelvoUnknown {
    static constexpr GUID kInterfaceId = {
        0x07B4AB83, 0xF597, 0x4A96, {0xA3, 0x48, 0xE0, 0xFC, 0x93, 0x39, 0x85, 0xF6}};

    // The slot order is part of the binary interface: slots 3 to 13 follow the identity's three.
    virtual HRESULT KELVO_CALL GetPlatformCode(LONG* code) = 0;
    virtual HRESULT KELVO_CALL IsKnownPlatform(BYTE* answer) = 0;
    virtual HRESULT KELVO_CALL IsPlatformCode2Or3(BYTE* answer) = 0;
    virtual HRESULT KELVO_CALL IsJapaneseKeyboard(BYTE* answer) = 0;
    virtual HRESULT KELVO_CALL IsDBCSEnabled(BYTE* answer) = 0;
    virtual HRESULT KELVO_CALL IsNTPlatform(BYTE* answer) = 0;
    virtual HRESULT KELVO_CALL IsWindowsMe(BYTE* answer) = 0;
    virtual HRESULT KELVO_CALL IsWindowsXP(BYTE* answer) = 0;
    virtual HRESULT KELVO_CALL IsTerminalServer(BYTE* answer) = 0;
    virtual HRESULT KELVO_CALL IsAdministrator(BYTE* answer) = 0;
    virtual HRESULT KELVO_CALL IsConsoleSession(BYTE* answer) = 0;

protected:
    ~IPlatformInfo() = default;
};
