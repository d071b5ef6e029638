/* A stand-in for <windows.h> in the MSVC-style client builds, which have no Windows SDK: the types
   and status names that <qaxutils/qaxutils.h> takes from it, with the Windows SDK's definitions,
   and the three kernel32 calls that the clients make. mingw-w64's own headers do not compile in
   clang's MSVC mode. */
#pragma once

typedef unsigned char BYTE;
typedef long LONG;
typedef unsigned long ULONG;
typedef unsigned long DWORD;
typedef int BOOL;
typedef long HRESULT;
#ifdef __cplusplus
typedef wchar_t WCHAR;
#else
typedef unsigned short WCHAR;
#endif
typedef const char* LPCSTR;
typedef void* HANDLE;
typedef struct HWND__* HWND;

typedef struct _GUID {
    unsigned long Data1;
    unsigned short Data2;
    unsigned short Data3;
    unsigned char Data4[8];
} GUID;
typedef GUID IID;
typedef GUID CLSID;

#define S_OK ((HRESULT)0L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_UNEXPECTED ((HRESULT)0x8000FFFFL)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111L)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#define STD_OUTPUT_HANDLE ((DWORD)-11)

#ifdef __cplusplus
extern "C" {
#endif
__declspec(dllimport) HANDLE __stdcall GetStdHandle(DWORD handle);
__declspec(dllimport) BOOL __stdcall WriteFile(HANDLE file, const void* buffer, DWORD size,
                                               DWORD* written, void* overlapped);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(unsigned int code);
#ifdef __cplusplus
}
#endif
