// POSIX: the terminal-session exports that callers reach only through LoadLibraryA("wtsapi32.dll")
// and GetProcAddress, as on Windows.
#pragma once

#include "platform/win32.h"

namespace qaxutils::posix {

// Answers WTSClientProtocolType (a USHORT) and WTSConnectState (a DWORD) for the current session
// of the current server; the buffer goes back through WTSFreeMemory.
BOOL WINAPI WTSQuerySessionInformationA(HANDLE server, DWORD sessionId, WTS_INFO_CLASS infoClass,
                                        LPSTR* buffer, DWORD* bytesReturned);
void WINAPI WTSFreeMemory(LPVOID memory);

} // namespace qaxutils::posix
