// The Terminal Server check: the product-suite list before NT 5, the minor version after 5.0,
// and version verification of the terminal suite on 5.0 itself.
#include "platforminfo/terminal_server_check.h"

#include "platforminfo/export_lookup.h"
#include "platforminfo/product_suite.h"

namespace qaxutils {
namespace {
constexpr DWORD kNotNTBit = 0x80000000;

// The verification functions are looked up in the resident system libraries, not loaded: they
// exist only from NT 5.0 on.
bool VerifyTerminalSuite() {
    const auto setConditionMask =
        LookUpExport<PFN_VerSetConditionMask>(GetModuleHandleA("ntdll.dll"), "VerSetConditionMask");
    if (setConditionMask == nullptr) {
        return false;
    }
    const ULONGLONG conditionMask = setConditionMask(0, VER_SUITENAME, VER_AND);
    const auto verifyVersionInfo = LookUpExport<PFN_VerifyVersionInfoA>(
        GetModuleHandleA("KERNEL32.DLL"), "VerifyVersionInfoA");
    if (verifyVersionInfo == nullptr) {
        return false;
    }
    OSVERSIONINFOEXA version{};
    version.dwOSVersionInfoSize = sizeof(version);
    version.wSuiteMask = VER_SUITE_TERMINAL;
    return verifyVersionInfo(&version, VER_SUITENAME, conditionMask) == TRUE;
}
} // namespace

bool IsTerminalServerInstalled() {
    const DWORD version = GetVersion();
    if ((version & kNotNTBit) != 0) {
        return false;
    }
    const DWORD majorVersion = version & 0xFF;
    const DWORD minorVersion = version >> 8 & 0xFF;
    if (majorVersion <= 4) {
        return IsProductSuiteListed("Terminal Server");
    }
    if (minorVersion != 0) {
        return true;
    }
    return VerifyTerminalSuite();
}

} // namespace qaxutils
