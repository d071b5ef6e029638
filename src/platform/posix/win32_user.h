// POSIX: the user32 operations: message boxes on the terminal, keyboard type, system metrics.
#pragma once

#include "platform/posix/win32_types.h"

#define MB_OK 0x00000000
#define MB_OKCANCEL 0x00000001
#define MB_YESNO 0x00000004
#define MB_ICONERROR 0x00000010
#define MB_DEFBUTTON1 0x00000000
#define MB_DEFBUTTON2 0x00000100

#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

#define SM_DBCSENABLED 42

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int GetKeyboardType(int typeFlag);
int GetSystemMetrics(int index);
