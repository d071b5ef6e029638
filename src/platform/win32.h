// The one gateway to the Win32 API for every subsystem: the real <windows.h> on Windows, our own
// layer (posix/) elsewhere. Subsystem code includes this header and nothing platform-specific.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <wtsapi32.h>
#else
#include "platform/posix/win32_kernel.h"
#include "platform/posix/win32_profile.h"
#include "platform/posix/win32_registry.h"
#include "platform/posix/win32_security.h"
#include "platform/posix/win32_types.h"
#include "platform/posix/win32_user.h"
#include "platform/posix/win32_version.h"
#include "platform/posix/win32_wts.h"
#endif
// The binary interface's calling convention (KELVO_CALL), identifiers and interfaces.
#include <qaxutils/qaxutils.h>

// Operations that the module looks up at run time with GetProcAddress.
typedef ULONGLONG(WINAPI* PFN_VerSetConditionMask)(ULONGLONG conditionMask, DWORD typeMask,
                                                   BYTE condition);
typedef BOOL(WINAPI* PFN_VerifyVersionInfoA)(OSVERSIONINFOEXA* versionInfo, DWORD typeMask,
                                             ULONGLONG conditionMask);
typedef BOOL(WINAPI* PFN_WTSQuerySessionInformationA)(HANDLE server, DWORD sessionId,
                                                      WTS_INFO_CLASS infoClass, LPSTR* buffer,
                                                      DWORD* bytesReturned);
typedef void(WINAPI* PFN_WTSFreeMemory)(LPVOID memory);
