// The console-session check through the terminal-session library, loaded for each check.
#include "platforminfo/console_session_check.h"

#include "platforminfo/export_lookup.h"
#include "platforminfo/resource_owners.h"

#include <cstring>

namespace qaxutils {
namespace {
// One fixed-size fact about the current session; false when the query fails or returns less.
template <class T>
bool QueryCurrentSession(PFN_WTSQuerySessionInformationA query, PFN_WTSFreeMemory freeMemory,
                         WTS_INFO_CLASS infoClass, T* value) {
    LPSTR buffer = nullptr;
    DWORD bytesReturned = 0;
    if (!query(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, infoClass, &buffer,
               &bytesReturned)) {
        return false;
    }
    const CSessionBufferOwner bufferOwner(buffer, CSessionBufferFreer{freeMemory});
    if (buffer == nullptr || bytesReturned < sizeof(T)) {
        return false;
    }
    std::memcpy(value, buffer, sizeof(T));
    return true;
}
} // namespace

bool IsLocalActiveSession(const CPlatformRecord& record) {
    if (!IsNTCode(record.m_platformCode) || !record.m_isTerminalServer) {
        return true;
    }
    const CLibraryOwner library(LoadLibraryA("wtsapi32.dll"));
    if (library == nullptr) {
        return true;
    }
    const auto query =
        LookUpExport<PFN_WTSQuerySessionInformationA>(library.get(), "WTSQuerySessionInformationA");
    const auto freeMemory = LookUpExport<PFN_WTSFreeMemory>(library.get(), "WTSFreeMemory");
    if (query == nullptr || freeMemory == nullptr) {
        return false;
    }
    USHORT protocol = 0;
    if (!QueryCurrentSession(query, freeMemory, WTSClientProtocolType, &protocol) ||
        protocol != WTS_PROTOCOL_TYPE_CONSOLE) {
        return false;
    }
    DWORD state = 0;
    return QueryCurrentSession(query, freeMemory, WTSConnectState, &state) && state == WTSActive;
}

} // namespace qaxutils
