// POSIX: the user32 operations: message boxes (a desktop dialog or the terminal), keyboard type,
// system metrics.
#pragma once

#include "platform/posix/win32_types.h"

#define MB_OK 0x00000000
#define MB_OKCANCEL 0x00000001
#define MB_ABORTRETRYIGNORE 0x00000002
#define MB_YESNOCANCEL 0x00000003
#define MB_YESNO 0x00000004
#define MB_RETRYCANCEL 0x00000005
#define MB_ICONERROR 0x00000010
#define MB_ICONQUESTION 0x00000020
#define MB_ICONWARNING 0x00000030
#define MB_ICONINFORMATION 0x00000040
#define MB_DEFBUTTON1 0x00000000
#define MB_DEFBUTTON2 0x00000100
#define MB_DEFBUTTON3 0x00000200

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

#define SM_DBCSENABLED 42

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int GetKeyboardType(int typeFlag);
int GetSystemMetrics(int index);
