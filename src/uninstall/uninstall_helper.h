// CUninstallHelper: asks the user and starts the product's uninstaller. It has no fields: every
// operation works from its arguments alone.
#pragma once

#include "object/object_with_interface.h"

#include <qaxutils/qaxutils.h>

namespace qaxutils {

class CUninstallHelper : public CObjectWithInterface<IUninstallHelper, IID_IUninstallHelper> {
public:
    static constexpr const CLSID& kClassId = CLSID_CUninstallHelper;

    HRESULT KELVO_CALL LaunchMsiUninstallFromProfile(LPCSTR profileFileName, HWND owner) override;
    HRESULT KELVO_CALL LaunchMsiUninstall(LPCSTR caption, LPCSTR questionText,
                                          LPCSTR installerArguments, LPCSTR failureText,
                                          HWND owner) override;
    HRESULT KELVO_CALL LaunchRegisteredUninstallFromProfile(LPCSTR profileFileName,
                                                            HWND owner) override;
    HRESULT KELVO_CALL LaunchRegisteredUninstall(LPCSTR caption, LPCSTR questionText,
                                                 LPCSTR registrationName, LPCSTR failureText,
                                                 HWND owner) override;

protected:
    // Destroyed through the root's Destroy only.
    ~CUninstallHelper() = default;
};

} // namespace qaxutils
