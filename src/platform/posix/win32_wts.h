// POSIX: the wtsapi32 session types. Its functions are only reached through LoadLibraryA and
// GetProcAddress, as on Windows (see the PFN_ types in platform/win32.h).
#pragma once

#include "platform/posix/win32_types.h"

#define WTS_CURRENT_SERVER_HANDLE ((HANDLE) nullptr)
#define WTS_CURRENT_SESSION ((DWORD)-1)

#define WTS_PROTOCOL_TYPE_CONSOLE 0
#define WTS_PROTOCOL_TYPE_ICA 1
#define WTS_PROTOCOL_TYPE_RDP 2

enum WTS_INFO_CLASS { WTSConnectState = 8, WTSClientProtocolType = 16 };
enum WTS_CONNECTSTATE_CLASS {
    WTSActive = 0,
    WTSConnected,
    WTSConnectQuery,
    WTSShadow,
    WTSDisconnected,
    WTSIdle,
    WTSListen,
    WTSReset,
    WTSDown,
    WTSInit
};
