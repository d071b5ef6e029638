// The module's entry routine, called by the system's loader at process and thread attach and
// detach.
#pragma once

#include "platform/win32.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
