# SPDX-License-Identifier: MIT
# cmake -DOBJDUMP=... -DDLL=... -P check_imports.cmake
cmake_minimum_required(VERSION 3.25)
# The DLL must load on Windows 2000: every function that it imports is one that Windows 2000's
# system DLLs export. A new import outside this list fails here, so that nothing newer slips in
# with a change of code or of compiler runtime. Functions that only some versions have (such as
# VerifyVersionInfoA, VerSetConditionMask and the terminal-session operations) are looked up at
# run time and must never be imported.
set(allowed
  # kernel32: the module's own calls
  KERNEL32.DLL:CloseHandle KERNEL32.DLL:DeleteCriticalSection KERNEL32.DLL:EnterCriticalSection
  KERNEL32.DLL:FreeLibrary KERNEL32.DLL:GetCurrentProcess KERNEL32.DLL:GetLastError
  KERNEL32.DLL:GetModuleFileNameA KERNEL32.DLL:GetModuleHandleA KERNEL32.DLL:GetPrivateProfileIntA
  KERNEL32.DLL:GetPrivateProfileSectionA KERNEL32.DLL:GetPrivateProfileSectionNamesA
  KERNEL32.DLL:GetPrivateProfileStringA
  KERNEL32.DLL:GetPrivateProfileStructA KERNEL32.DLL:GetProcAddress KERNEL32.DLL:GetSystemDirectoryA
  KERNEL32.DLL:GetVersion KERNEL32.DLL:GetVersionExA KERNEL32.DLL:InitializeCriticalSection
  KERNEL32.DLL:InterlockedDecrement KERNEL32.DLL:InterlockedIncrement KERNEL32.DLL:IsDBCSLeadByteEx
  KERNEL32.DLL:LeaveCriticalSection KERNEL32.DLL:LoadLibraryA KERNEL32.DLL:LocalAlloc
  KERNEL32.DLL:LocalFree KERNEL32.DLL:lstrcmpA KERNEL32.DLL:MultiByteToWideChar
  KERNEL32.DLL:SetLastError KERNEL32.DLL:WinExec KERNEL32.DLL:WritePrivateProfileStringA
  KERNEL32.DLL:WritePrivateProfileStructA
  # kernel32: the key file of QAXUTILS_PROFILE_KEY_FILE, read at load (all three since NT 3.1)
  KERNEL32.DLL:CreateFileA KERNEL32.DLL:GetFileType KERNEL32.DLL:ReadFile
  # ... and when it names a pipe, looked into and waited for by the tick count (all since NT 3.1)
  KERNEL32.DLL:GetTickCount KERNEL32.DLL:PeekNamedPipe KERNEL32.DLL:SetFilePointer
  KERNEL32.DLL:WaitNamedPipeA
  # kernel32: the compiler runtime (start-up, thread-safe statics, exception support)
  KERNEL32.DLL:CreateSemaphoreA KERNEL32.DLL:CreateSemaphoreW KERNEL32.DLL:GetCurrentThreadId
  KERNEL32.DLL:GetModuleHandleW KERNEL32.DLL:LoadLibraryW KERNEL32.DLL:ReleaseSemaphore
  KERNEL32.DLL:Sleep KERNEL32.DLL:TlsAlloc KERNEL32.DLL:TlsFree KERNEL32.DLL:TlsGetValue
  KERNEL32.DLL:TlsSetValue KERNEL32.DLL:VirtualProtect KERNEL32.DLL:VirtualQuery
  KERNEL32.DLL:WaitForSingleObject KERNEL32.DLL:WideCharToMultiByte
  # user32 and advapi32
  USER32.DLL:GetKeyboardType USER32.DLL:GetSystemMetrics USER32.DLL:MessageBoxA
  ADVAPI32.DLL:AllocateAndInitializeSid ADVAPI32.DLL:EqualSid ADVAPI32.DLL:FreeSid
  ADVAPI32.DLL:GetTokenInformation ADVAPI32.DLL:OpenProcessToken ADVAPI32.DLL:RegCloseKey
  ADVAPI32.DLL:RegOpenKeyA ADVAPI32.DLL:RegOpenKeyExA ADVAPI32.DLL:RegQueryValueExA
  # msvcrt, as Windows 2000 ships it
  MSVCRT.DLL:__mb_cur_max MSVCRT.DLL:_amsg_exit MSVCRT.DLL:_assert MSVCRT.DLL:_close
  MSVCRT.DLL:_errno MSVCRT.DLL:_initterm MSVCRT.DLL:_iob MSVCRT.DLL:_lock MSVCRT.DLL:_read
  MSVCRT.DLL:_unlock MSVCRT.DLL:abort MSVCRT.DLL:atoi MSVCRT.DLL:calloc MSVCRT.DLL:fputc
  MSVCRT.DLL:fputs MSVCRT.DLL:free MSVCRT.DLL:fwrite MSVCRT.DLL:getenv MSVCRT.DLL:localeconv
  MSVCRT.DLL:malloc MSVCRT.DLL:memchr MSVCRT.DLL:memcmp MSVCRT.DLL:memcpy MSVCRT.DLL:memmove
  MSVCRT.DLL:memset MSVCRT.DLL:realloc MSVCRT.DLL:setlocale MSVCRT.DLL:strchr MSVCRT.DLL:strcmp
  MSVCRT.DLL:strerror MSVCRT.DLL:strlen MSVCRT.DLL:strncmp MSVCRT.DLL:vfprintf MSVCRT.DLL:wcslen)

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "objdump -p ${DLL} failed: ${result}")
endif()
string(REGEX MATCH "The Import Tables[^\n]*\n.*" tables "${dump}")
string(REGEX REPLACE "\nThe Export Tables.*" "" tables "${tables}")
if(NOT tables)
  message(FATAL_ERROR "no import table in ${DLL}")
endif()
# One "DLL Name:" line per system DLL, then one row per function: address, hint, name. A row
# without a name is an import by ordinal, which no entry allows.
string(REPLACE "\n" ";" lines "${tables}")
set(imports)
set(outside)
set(library "")
foreach(line IN LISTS lines)
  if(line MATCHES "DLL Name: ([^ \t]+)")
    string(TOUPPER "${CMAKE_MATCH_1}" library)
  elseif(library AND line MATCHES "^\t[0-9a-fA-F]+\t +[0-9]+ +([^ \t]+)")
    set(import "${library}:${CMAKE_MATCH_1}")
    list(APPEND imports "${import}")
    if(NOT import IN_LIST allowed)
      list(APPEND outside "${import}")
    endif()
  endif()
endforeach()
if(NOT imports)
  message(FATAL_ERROR "no imported functions found in ${DLL}: cannot read its import table")
endif()
list(LENGTH imports count)
if(outside)
  string(REPLACE ";" "\n  " outside "${outside}")
  message(FATAL_ERROR "imports outside the allowed list (add a function only once it is known "
                      "that Windows 2000 exports it):\n  ${outside}")
endif()
message(STATUS "${count} imports, all of them on the list of Windows 2000 functions")
