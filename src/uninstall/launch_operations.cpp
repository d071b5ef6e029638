// The launch operations of CUninstallHelper: ask, then start msiexec.exe or the registered
// uninstaller without waiting for it.
#include "status/hresult_check.h"
#include "status/operation_boundary.h"
#include "status/status_form.h"
#include "uninstall/registry_key_holder.h"
#include "uninstall/uninstall_helper.h"

#include <cstring>
#include <optional>
#include <string>

namespace qaxutils {
namespace {
// Two more than the system's 260-character path limit.
constexpr std::size_t kPathBufferSize = 262;
constexpr char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr char kUninstallValue[] = "UninstallString";
constexpr char kMsiexecName[] = "\\msiexec.exe";
// WinExec results up to this one mean the program was not started.
constexpr UINT kLastStartFailure = 31;

bool AskQuestion(LPCSTR caption, LPCSTR questionText, HWND owner) {
    return MessageBoxA(owner, questionText, caption, MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

void ShowFailure(LPCSTR caption, LPCSTR failureText, HWND owner) {
    MessageBoxA(owner, failureText, caption, MB_ICONERROR);
}

void StartUninstaller(const std::string& commandLine, LPCSTR caption, LPCSTR failureText,
                      HWND owner) {
    if (WinExec(commandLine.c_str(), SW_SHOWNORMAL) <= kLastStartFailure) {
        ShowFailure(caption, failureText, owner);
    }
}

// msiexec.exe in the system directory, or "\msiexec.exe" alone when the directory cannot be
// read; nothing when the two do not fit in the path buffer, since a cut path could name another
// program.
std::optional<std::string> ComposeMsiexecPath() {
    char folder[kPathBufferSize] = {};
    const UINT length = GetSystemDirectoryA(folder, sizeof folder);
    if (length >= sizeof folder || length + sizeof kMsiexecName > sizeof folder) {
        return std::nullopt;
    }
    return std::string(folder, length) + kMsiexecName;
}

// The value's data taken as text whatever its type; data that fills the whole buffer without a
// zero ends at the buffer's end.
std::string ReadUninstallCommand(HKEY registrationKey) {
    char command[kPathBufferSize] = {};
    DWORD size = sizeof command;
    DWORD type = REG_NONE;
    RaiseIfFailed(
        StatusFromWin32Error(RegQueryValueExA(registrationKey, kUninstallValue, nullptr, &type,
                                              reinterpret_cast<LPBYTE>(command), &size)));
    return std::string(command, strnlen(command, sizeof command));
}
} // namespace

HRESULT KELVO_CALL CUninstallHelper::LaunchMsiUninstall(LPCSTR caption, LPCSTR questionText,
                                                        LPCSTR installerArguments,
                                                        LPCSTR failureText, HWND owner) {
    return RunStatusOperation([&] {
        if (!AskQuestion(caption, questionText, owner)) {
            return S_OK;
        }
        const std::optional<std::string> program = ComposeMsiexecPath();
        if (!program) {
            ShowFailure(caption, failureText, owner);
            return S_OK;
        }
        std::string commandLine = *program + " ";
        if (installerArguments != nullptr) {
            commandLine += installerArguments;
        }
        StartUninstaller(commandLine, caption, failureText, owner);
        return S_OK;
    });
}

HRESULT KELVO_CALL CUninstallHelper::LaunchRegisteredUninstall(LPCSTR caption, LPCSTR questionText,
                                                               LPCSTR registrationName,
                                                               LPCSTR failureText, HWND owner) {
    return RunStatusOperation([&] {
        if (caption == nullptr || questionText == nullptr || registrationName == nullptr ||
            failureText == nullptr) {
            return E_POINTER;
        }
        CRegistryKeyHolder uninstallKey;
        CRegistryKeyHolder registrationKey;
        RaiseIfFailed(StatusFromWin32Error(
            RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, uninstallKey.Receive())));
        RaiseIfFailed(StatusFromWin32Error(RegOpenKeyExA(uninstallKey.Get(), registrationName, 0,
                                                         KEY_READ, registrationKey.Receive())));
        const std::string command = ReadUninstallCommand(registrationKey.Get());
        if (AskQuestion(caption, questionText, owner)) {
            StartUninstaller(command, caption, failureText, owner);
        }
        registrationKey.Close();
        uninstallKey.Close();
        return S_OK;
    });
}

} // namespace qaxutils
