// The identity interface: the three operations that begin every interface of every object.
#pragma once

#include "platform/win32.h"

struct IKelvoUnknown {
    static constexpr GUID kInterfaceId = {
        0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

    // The identifier travels as a 16-byte value, not by reference: it is part of the binary
    // interface.
    virtual HRESULT KELVO_CALL QueryInterface(GUID interfaceId, void** object) = 0;
    virtual ULONG KELVO_CALL AddRef() = 0;
    virtual ULONG KELVO_CALL Release() = 0;

protected:
    // Objects are destroyed through Release, never through an interface pointer.
    ~IKelvoUnknown() = default;
};
