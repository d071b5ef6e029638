// POSIX: kernel32 operations (atomics, locks, module file name, text conversion, processes,
// libraries, local memory, strings). Implemented in platform/posix/*.cpp.
#pragma once

#include "platform/posix/win32_types.h"

// Entry routine reasons.
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define CP_ACP 0
#define CP_UTF8 65001

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1

#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

LONG InterlockedIncrement(LONG volatile* addend);
LONG InterlockedDecrement(LONG volatile* addend);

// A recursive lock, as a Windows critical section is.
struct CRITICAL_SECTION {
    void* m_impl;
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;
void InitializeCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);

DWORD GetLastError();
void SetLastError(DWORD error);

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH multiByte, int multiByteCount,
                        LPWSTR wide, int wideCount);

UINT WinExec(LPCSTR commandLine, UINT showCommand);
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);

HMODULE GetModuleHandleA(LPCSTR moduleName);
HMODULE LoadLibraryA(LPCSTR fileName);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
HLOCAL LocalFree(HLOCAL memory);

int lstrcmpA(LPCSTR first, LPCSTR second);
int lstrlenA(LPCSTR text);
// Whether a byte starts a double-byte character in the ANSI code page.
BOOL IsDBCSLeadByte(BYTE testChar);

HANDLE GetCurrentProcess();
BOOL CloseHandle(HANDLE handle);
