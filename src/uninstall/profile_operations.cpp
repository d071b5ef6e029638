// The profile-driven operations of CUninstallHelper: not available in this build yet.
#include "uninstall/uninstall_helper.h"

HRESULT KELVO_CALL CUninstallHelper::LaunchMsiUninstallFromProfile(LPCSTR, HWND) {
    return E_NOTIMPL;
}

HRESULT KELVO_CALL CUninstallHelper::LaunchRegisteredUninstallFromProfile(LPCSTR, HWND) {
    return E_NOTIMPL;
}
