#include "status_text.h"

#include "command_failure.h"

#include <cstdio>
#include <string_view>

namespace qaxutils {
namespace {
struct CStatusName {
    HRESULT m_status;
    std::string_view m_name;
};

constexpr CStatusName kStatusNames[] = {
    {S_OK, "S_OK"},
    {S_FALSE, "S_FALSE"},
    {E_NOTIMPL, "E_NOTIMPL"},
    {E_NOINTERFACE, "E_NOINTERFACE"},
    {E_POINTER, "E_POINTER"},
    {E_FAIL, "E_FAIL"},
    {E_UNEXPECTED, "E_UNEXPECTED"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
    {E_INVALIDARG, "E_INVALIDARG"},
    {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE"},
};

// Win32 errors, met as statuses 0x8007xxxx.
constexpr std::pair<DWORD, std::string_view> kWin32ErrorNames[] = {
    {ERROR_FILE_NOT_FOUND, "ERROR_FILE_NOT_FOUND"},
    {ERROR_PATH_NOT_FOUND, "ERROR_PATH_NOT_FOUND"},
    {ERROR_ACCESS_DENIED, "ERROR_ACCESS_DENIED"},
    {ERROR_INVALID_HANDLE, "ERROR_INVALID_HANDLE"},
    {ERROR_NOT_ENOUGH_MEMORY, "ERROR_NOT_ENOUGH_MEMORY"},
    {ERROR_BAD_FORMAT, "ERROR_BAD_FORMAT"},
    {ERROR_WRITE_FAULT, "ERROR_WRITE_FAULT"},
    {ERROR_SHARING_VIOLATION, "ERROR_SHARING_VIOLATION"},
    {ERROR_LOCK_VIOLATION, "ERROR_LOCK_VIOLATION"},
    {ERROR_NOT_SUPPORTED, "ERROR_NOT_SUPPORTED"},
    {ERROR_HANDLE_DISK_FULL, "ERROR_HANDLE_DISK_FULL"},
    {ERROR_DISK_FULL, "ERROR_DISK_FULL"},
    {ERROR_INSUFFICIENT_BUFFER, "ERROR_INSUFFICIENT_BUFFER"},
    {ERROR_MOD_NOT_FOUND, "ERROR_MOD_NOT_FOUND"},
    {ERROR_PROC_NOT_FOUND, "ERROR_PROC_NOT_FOUND"},
    {ERROR_MORE_DATA, "ERROR_MORE_DATA"},
    {ERROR_NO_MORE_ITEMS, "ERROR_NO_MORE_ITEMS"},
    {ERROR_BADDB, "ERROR_BADDB"},
    {ERROR_NO_UNICODE_TRANSLATION, "ERROR_NO_UNICODE_TRANSLATION"},
    {ERROR_ALREADY_INITIALIZED, "ERROR_ALREADY_INITIALIZED"},
};

std::string_view NameOf(HRESULT status) {
    for (const CStatusName& known : kStatusNames) {
        if (known.m_status == status) {
            return known.m_name;
        }
    }
    const auto value = static_cast<DWORD>(status);
    if ((value & 0xFFFF0000u) == 0x80070000u) {
        for (const auto& [error, name] : kWin32ErrorNames) {
            if (error == (value & 0xFFFFu)) {
                return name;
            }
        }
    }
    return {};
}
} // namespace

std::string DescribeStatus(HRESULT status) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(status));
    const std::string_view name = NameOf(status);
    return name.empty() ? std::string(hex) : std::string(hex) + " (" + std::string(name) + ")";
}

void CheckCommandStatus(std::string_view command, HRESULT status) {
    if (status < 0) {
        Fail(std::string(command) + ": " + DescribeStatus(status));
    }
}

} // namespace qaxutils
