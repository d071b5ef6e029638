// IUninstallHelper: the operation interface of the uninstall helper. Its slot order is part of
// the binary interface with the module's clients.
#pragma once

#include "object/identity_interface.h"

// CLSID_CUninstallHelper, the class that offers the interface.
inline constexpr CLSID kUninstallHelperClassId = {
    0x48474E83, 0x70ED, 0x4108, {0x82, 0x56, 0x46, 0x36, 0x2E, 0xCC, 0x34, 0xF2}};

struct IUninstallHelper : IKelvoUnknown {
    static constexpr GUID kInterfaceId = {
        0x2A584953, 0x52E7, 0x4EAA, {0xA8, 0x1E, 0xFA, 0xC3, 0xA2, 0xBC, 0xF2, 0x37}};

    // Slot 3.
    virtual HRESULT KELVO_CALL LaunchMsiUninstallFromProfile(LPCSTR profileFileName,
                                                             HWND owner) = 0;
    // Slot 4.
    virtual HRESULT KELVO_CALL LaunchMsiUninstall(LPCSTR caption, LPCSTR questionText,
                                                  LPCSTR installerArguments, LPCSTR failureText,
                                                  HWND owner) = 0;
    // Slot 5.
    virtual HRESULT KELVO_CALL LaunchRegisteredUninstallFromProfile(LPCSTR profileFileName,
                                                                    HWND owner) = 0;
    // Slot 6.
    virtual HRESULT KELVO_CALL LaunchRegisteredUninstall(LPCSTR caption, LPCSTR questionText,
                                                         LPCSTR registrationName,
                                                         LPCSTR failureText, HWND owner) = 0;

protected:
    ~IUninstallHelper() = default;
};
