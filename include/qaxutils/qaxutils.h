/* QAXUTILS: the module's binary interface, for programs that load or link it.

   Four entry points hand out objects, list the classes, tell where the library lies and count the
   live objects. Objects are reached only through interface pointers; every interface starts with
   the three identity operations (QueryInterface, AddRef, Release). C sees each interface as a
   pointer to a function table (lpVtbl); C++ as an abstract class. Define CINTERFACE to get the C
   view in C++.

   The header needs nothing but the C library (and <windows.h> on Windows, where it takes the
   Windows types and status names from there). It compiles as C99 and later and C++11 and later. */
#ifndef QAXUTILS_QAXUTILS_H
#define QAXUTILS_QAXUTILS_H

/* ---- Platform: calling convention and base types ---------------------------------------- */

#if defined(_WIN32)
#include <windows.h>
/* Entry points and interface operations use the COM-style convention of 32-bit Windows; the
   DLL exports the entry points under their undecorated names. */
#define KELVO_CALL __stdcall
#define KELVO_API
#else
#include <stdint.h>
#define KELVO_CALL
#define KELVO_API __attribute__((visibility("default")))

/* The Windows types of the interface, at their Windows widths (LONG stays 32-bit on LP64). */
typedef uint8_t BYTE;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int32_t HRESULT;
#ifdef __cplusplus
typedef char16_t WCHAR;
#else
typedef uint16_t WCHAR;
#endif
typedef const char* LPCSTR;
typedef struct HWND__* HWND;

/* A class or interface identifier: 16 bytes, the first three fields little-endian. */
typedef struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;
typedef GUID IID;
typedef GUID CLSID;

/* ---- Status values ------------------------------------------------------------------------ */

/* 0 is success, any negative value a failure. Windows defines the same names. */
#define S_OK ((HRESULT)0)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_POINTER ((HRESULT)0x80004003)
#define E_FAIL ((HRESULT)0x80004005)
#define E_UNEXPECTED ((HRESULT)0x8000FFFF)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111)
#define SUCCEEDED(status) (((HRESULT)(status)) >= 0)
#define FAILED(status) (((HRESULT)(status)) < 0)
#endif

/* Win32 errors in status form (0x80070000 | the error's low 16 bits), as the registry reads of
   LaunchRegisteredUninstall give them; two that callers meet: */
/* the registration, or its UninstallString, is missing (Win32 error 2) */
#define QAXUTILS_E_FILE_NOT_FOUND ((HRESULT)0x80070002)
/* the UninstallString is longer than 262 bytes (Win32 error 234) */
#define QAXUTILS_E_MORE_DATA ((HRESULT)0x800700EA)

/* ---- Identifiers -------------------------------------------------------------------------- */

/* One object per program in C++17 and later (usable in constant expressions); a copy per
   translation unit before, and in C. */
#if defined(__cplusplus) &&                                                                        \
    (__cplusplus >= 201703L || (defined(_MSVC_LANG) && _MSVC_LANG >= 201703L))
#define KELVO_IDENTIFIER inline constexpr
#else
#define KELVO_IDENTIFIER static const
#endif

/* The one class: the uninstall helper. */
KELVO_IDENTIFIER CLSID CLSID_CUninstallHelper = {
    0x48474E83, 0x70ED, 0x4108, {0x82, 0x56, 0x46, 0x36, 0x2E, 0xCC, 0x34, 0xF2}};
/* The identity interface, offered by every object. */
KELVO_IDENTIFIER IID IID_IKelvoUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
KELVO_IDENTIFIER IID IID_IUninstallHelper = {
    0x2A584953, 0x52E7, 0x4EAA, {0xA8, 0x1E, 0xFA, 0xC3, 0xA2, 0xBC, 0xF2, 0x37}};
KELVO_IDENTIFIER IID IID_IPlatformInfo = {
    0x07B4AB83, 0xF597, 0x4A96, {0xA3, 0x48, 0xE0, 0xFC, 0x93, 0x39, 0x85, 0xF6}};

/* ---- The class list that KelvoGetClassIDArray fills ---------------------------------------- */

/* A 4-byte record count (little-endian), then the records back to back with no gap. */
#define KELVO_CLASS_LIST_HEADER_SIZE 4
#define KELVO_CLASS_NAME_LENGTH 256
typedef struct KelvoClassRecord {
    CLSID classId;
    /* UTF-16LE, zero-filled after the name; a name of 256 characters has no terminator. */
    WCHAR name[KELVO_CLASS_NAME_LENGTH];
} KelvoClassRecord;
#define KELVO_CLASS_RECORD_SIZE 528
/* The buffer size for `count` records. */
#define KELVO_CLASS_LIST_SIZE(count)                                                               \
    (KELVO_CLASS_LIST_HEADER_SIZE + KELVO_CLASS_RECORD_SIZE * (count))
/* Record i of a filled class list; the records sit at offset 4, so copy them out (memcpy) where
   the buffer's alignment is not known. */
#define KELVO_CLASS_LIST_RECORD(list, i) ((const unsigned char*)(list) + KELVO_CLASS_LIST_SIZE(i))
typedef char
    KelvoClassRecordSizeCheck[sizeof(KelvoClassRecord) == KELVO_CLASS_RECORD_SIZE ? 1 : -1];

/* ---- Interfaces --------------------------------------------------------------------------- */

#if defined(__cplusplus) && !defined(CINTERFACE)

/* The identity operations. Objects destroy themselves on their last Release, never through an
   interface pointer. QueryInterface returns E_POINTER without an out-pointer. */
struct IKelvoUnknown {
    /* The identifier travels as a 16-byte value, not by reference. */
    virtual HRESULT KELVO_CALL QueryInterface(GUID interfaceId, void** object) = 0;
    virtual ULONG KELVO_CALL AddRef() = 0;
    virtual ULONG KELVO_CALL Release() = 0;

protected:
    ~IKelvoUnknown() = default;
};

/* The uninstall helper: asks a yes/no question and, on "Yes", starts the Windows Installer or the
   product's registered uninstaller without waiting for it. Texts are zero-terminated narrow
   strings in the ANSI code page (UTF-8 on Linux); owner may be null. S_OK whatever the user
   answered; a failed start shows the failure text instead.
   On Linux the owner is an X11 window id held in the HWND, (HWND)(uintptr_t)xid: the dialog is
   made transient for that window (kept above it, and modal to it); 0 (null) means no owner, as
   for a program without windows. */
struct IUninstallHelper : IKelvoUnknown {
    /* Slot 3: caption, question, failure text and installer arguments from the encrypted
       profile's section "Uninstall" (Caption, Body, FailedLaunched, MSI). */
    virtual HRESULT KELVO_CALL LaunchMsiUninstallFromProfile(LPCSTR profileFileName,
                                                             HWND owner) = 0;
    /* Slot 4: starts "<system directory>\msiexec.exe <installerArguments>". */
    virtual HRESULT KELVO_CALL LaunchMsiUninstall(LPCSTR caption, LPCSTR questionText,
                                                  LPCSTR installerArguments, LPCSTR failureText,
                                                  HWND owner) = 0;
    /* Slot 5: as slot 3, with the registration name from the entry InstallShield. */
    virtual HRESULT KELVO_CALL LaunchRegisteredUninstallFromProfile(LPCSTR profileFileName,
                                                                    HWND owner) = 0;
    /* Slot 6: starts the UninstallString of the registration under
       HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall. E_POINTER for a
       null text; a failed registry read gives its Win32 error in status form. */
    virtual HRESULT KELVO_CALL LaunchRegisteredUninstall(LPCSTR caption, LPCSTR questionText,
                                                         LPCSTR registrationName,
                                                         LPCSTR failureText, HWND owner) = 0;

protected:
    ~IUninstallHelper() = default;
};

/* Facts about the running system. Each query writes its answer through the pointer it is given
   and returns S_OK (E_POINTER for a null pointer); yes/no answers are one byte, 1 or 0. */
struct IPlatformInfo : IKelvoUnknown {
    virtual HRESULT KELVO_CALL GetPlatformCode(LONG* code) = 0;      /* slot 3 */
    virtual HRESULT KELVO_CALL IsKnownPlatform(BYTE* answer) = 0;    /* slot 4 */
    virtual HRESULT KELVO_CALL IsPlatformCode2Or3(BYTE* answer) = 0; /* slot 5 */
    virtual HRESULT KELVO_CALL IsJapaneseKeyboard(BYTE* answer) = 0; /* slot 6 */
    virtual HRESULT KELVO_CALL IsDBCSEnabled(BYTE* answer) = 0;      /* slot 7 */
    virtual HRESULT KELVO_CALL IsNTPlatform(BYTE* answer) = 0;       /* slot 8 */
    virtual HRESULT KELVO_CALL IsWindowsMe(BYTE* answer) = 0;        /* slot 9 */
    virtual HRESULT KELVO_CALL IsWindowsXP(BYTE* answer) = 0;        /* slot 10 */
    virtual HRESULT KELVO_CALL IsTerminalServer(BYTE* answer) = 0;   /* slot 11 */
    virtual HRESULT KELVO_CALL IsAdministrator(BYTE* answer) = 0;    /* slot 12 */
    virtual HRESULT KELVO_CALL IsConsoleSession(BYTE* answer) = 0;   /* slot 13 */

protected:
    ~IPlatformInfo() = default;
};

#else /* the C view: a pointer to the function table, each operation taking the object first */

typedef struct IKelvoUnknown IKelvoUnknown;
typedef struct IKelvoUnknownVtbl {
    HRESULT(KELVO_CALL* QueryInterface)(IKelvoUnknown* This, GUID interfaceId, void** object);
    ULONG(KELVO_CALL* AddRef)(IKelvoUnknown* This);
    ULONG(KELVO_CALL* Release)(IKelvoUnknown* This);
} IKelvoUnknownVtbl;
struct IKelvoUnknown {
    const IKelvoUnknownVtbl* lpVtbl;
};

typedef struct IUninstallHelper IUninstallHelper;
typedef struct IUninstallHelperVtbl {
    HRESULT(KELVO_CALL* QueryInterface)(IUninstallHelper* This, GUID interfaceId, void** object);
    ULONG(KELVO_CALL* AddRef)(IUninstallHelper* This);
    ULONG(KELVO_CALL* Release)(IUninstallHelper* This);
    HRESULT(KELVO_CALL* LaunchMsiUninstallFromProfile)
    (IUninstallHelper* This, LPCSTR profileFileName, HWND owner);
    HRESULT(KELVO_CALL* LaunchMsiUninstall)
    (IUninstallHelper* This, LPCSTR caption, LPCSTR questionText, LPCSTR installerArguments,
     LPCSTR failureText, HWND owner);
    HRESULT(KELVO_CALL* LaunchRegisteredUninstallFromProfile)
    (IUninstallHelper* This, LPCSTR profileFileName, HWND owner);
    HRESULT(KELVO_CALL* LaunchRegisteredUninstall)
    (IUninstallHelper* This, LPCSTR caption, LPCSTR questionText, LPCSTR registrationName,
     LPCSTR failureText, HWND owner);
} IUninstallHelperVtbl;
struct IUninstallHelper {
    const IUninstallHelperVtbl* lpVtbl;
};

typedef struct IPlatformInfo IPlatformInfo;
typedef struct IPlatformInfoVtbl {
    HRESULT(KELVO_CALL* QueryInterface)(IPlatformInfo* This, GUID interfaceId, void** object);
    ULONG(KELVO_CALL* AddRef)(IPlatformInfo* This);
    ULONG(KELVO_CALL* Release)(IPlatformInfo* This);
    HRESULT(KELVO_CALL* GetPlatformCode)(IPlatformInfo* This, LONG* code);
    HRESULT(KELVO_CALL* IsKnownPlatform)(IPlatformInfo* This, BYTE* answer);
    HRESULT(KELVO_CALL* IsPlatformCode2Or3)(IPlatformInfo* This, BYTE* answer);
    HRESULT(KELVO_CALL* IsJapaneseKeyboard)(IPlatformInfo* This, BYTE* answer);
    HRESULT(KELVO_CALL* IsDBCSEnabled)(IPlatformInfo* This, BYTE* answer);
    HRESULT(KELVO_CALL* IsNTPlatform)(IPlatformInfo* This, BYTE* answer);
    HRESULT(KELVO_CALL* IsWindowsMe)(IPlatformInfo* This, BYTE* answer);
    HRESULT(KELVO_CALL* IsWindowsXP)(IPlatformInfo* This, BYTE* answer);
    HRESULT(KELVO_CALL* IsTerminalServer)(IPlatformInfo* This, BYTE* answer);
    HRESULT(KELVO_CALL* IsAdministrator)(IPlatformInfo* This, BYTE* answer);
    HRESULT(KELVO_CALL* IsConsoleSession)(IPlatformInfo* This, BYTE* answer);
} IPlatformInfoVtbl;
struct IPlatformInfo {
    const IPlatformInfoVtbl* lpVtbl;
};

#endif

/* ---- Entry points ------------------------------------------------------------------------- */

#ifdef __cplusplus
extern "C" {
#endif

/* A new object of the class, handed out through the requested interface with one reference.
   E_POINTER without an out-pointer or identifier; CLASS_E_CLASSNOTAVAILABLE for an unknown class or
   an interface that the class does not offer. */
KELVO_API HRESULT KELVO_CALL KelvoGetClassObject(const CLSID* classId, const IID* interfaceId,
                                                 void** object);
/* The number of the module's live creatable objects: 0 when the module may be unloaded. */
KELVO_API LONG KELVO_CALL KelvoModuleGetLockCount(void);
/* Fills the class list; the number of records. When *size is below KELVO_CLASS_LIST_SIZE(n) it
   stores that size and returns 0 (ask with *size = 0 first); a null buffer or size returns -1. */
KELVO_API LONG KELVO_CALL KelvoGetClassIDArray(void* buffer, LONG* size);
/* The library's full path in UTF-16, with its terminator; the length of its narrow form. When
 *length is below 262 it stores 262 and returns 0; a null buffer or length returns -1. */
KELVO_API LONG KELVO_CALL KelvoGetLibraryLocation(WCHAR* buffer, LONG* length);

/* The entry points' types, for programs that look them up by name (dlsym, GetProcAddress). */
typedef HRESULT(KELVO_CALL* PFN_KelvoGetClassObject)(const CLSID* classId, const IID* interfaceId,
                                                     void** object);
typedef LONG(KELVO_CALL* PFN_KelvoModuleGetLockCount)(void);
typedef LONG(KELVO_CALL* PFN_KelvoGetClassIDArray)(void* buffer, LONG* size);
typedef LONG(KELVO_CALL* PFN_KelvoGetLibraryLocation)(WCHAR* buffer, LONG* length);

#ifdef __cplusplus
}
#endif

#endif /* QAXUTILS_QAXUTILS_H */
