// POSIX implementation of kernel32 GetModuleHandleA, LoadLibraryA, FreeLibrary and GetProcAddress
// over three pseudo libraries: "ntdll.dll" and "kernel32.dll", always resident, and
// "wtsapi32.dll", present once loaded. No other library exists here.
#include "platform/posix/kernel/resource_counters.h"
#include "platform/posix/system/session_exports.h"
#include "platform/posix/system/system_facts.h"
#include "platform/posix/system/version_verification.h"

#include <cstring>
#include <string>

namespace qaxutils::posix {
namespace {
template <class Function>
FARPROC ToFarProc(Function* function) {
    // Through the generic function pointer type, the one conversion that keeps its meaning.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

struct CPseudoExport {
    const char* m_name;
    FARPROC m_address;
};

struct CPseudoLibrary {
    const char* m_name;
    bool m_isResident;
    CPseudoExport m_exports[2];
    int m_loadCount = 0;
};

CPseudoLibrary g_libraries[] = {
    {"ntdll.dll", true, {{"VerSetConditionMask", ToFarProc(&VerSetConditionMask)}}},
    {"kernel32.dll", true, {{"VerifyVersionInfoA", ToFarProc(&VerifyVersionInfoA)}}},
    {"wtsapi32.dll",
     false,
     {{"WTSQuerySessionInformationA", ToFarProc(&WTSQuerySessionInformationA)},
      {"WTSFreeMemory", ToFarProc(&WTSFreeMemory)}}},
};
std::mutex g_loaderMutex;

// The pseudo library of that name, if the control seam has not made it unavailable.
CPseudoLibrary* FindAvailableLibrary(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    const std::string normalised = NormaliseLibraryName(name);
    if (CLockedSystemFacts()->m_unavailableLibraries.contains(normalised)) {
        return nullptr;
    }
    for (CPseudoLibrary& library : g_libraries) {
        if (normalised == library.m_name) {
            return &library;
        }
    }
    return nullptr;
}

bool IsLoaded(const CPseudoLibrary& library) {
    const std::scoped_lock lock(g_loaderMutex);
    return library.m_isResident || library.m_loadCount > 0;
}

CPseudoLibrary* LibraryOfHandle(HMODULE module) {
    for (CPseudoLibrary& library : g_libraries) {
        if (module == reinterpret_cast<HMODULE>(&library)) {
            return &library;
        }
    }
    return nullptr;
}

// The export of a loaded library, if the control seam has not made it unavailable. Look-ups by
// ordinal (a name pointer below 0x10000) are not emulated.
FARPROC FindAvailableExport(const CPseudoLibrary* library, LPCSTR procName) {
    if (library == nullptr || reinterpret_cast<ULONG_PTR>(procName) < 0x10000) {
        return nullptr;
    }
    // A library freed for the last time has no exports left to find.
    if (!IsLoaded(*library)) {
        return nullptr;
    }
    for (const CPseudoExport& entry : library->m_exports) {
        if (entry.m_name != nullptr && std::strcmp(entry.m_name, procName) == 0) {
            const std::string key = std::string(library->m_name) + "!" + procName;
            const bool isAvailable = !CLockedSystemFacts()->m_unavailableExports.contains(key);
            return isAvailable ? entry.m_address : nullptr;
        }
    }
    return nullptr;
}
} // namespace
} // namespace qaxutils::posix

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    using namespace qaxutils::posix;
    CPseudoLibrary* library = FindAvailableLibrary(moduleName);
    if (library == nullptr || !IsLoaded(*library)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(library);
}

HMODULE LoadLibraryA(LPCSTR fileName) {
    using namespace qaxutils::posix;
    CPseudoLibrary* library = FindAvailableLibrary(fileName);
    if (library == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const std::scoped_lock lock(g_loaderMutex);
    ++library->m_loadCount;
    ++Counters().m_libraryLoads;
    return reinterpret_cast<HMODULE>(library);
}

BOOL FreeLibrary(HMODULE module) {
    using namespace qaxutils::posix;
    CPseudoLibrary* library = LibraryOfHandle(module);
    const std::scoped_lock lock(g_loaderMutex);
    if (library == nullptr || library->m_loadCount == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    --library->m_loadCount;
    --Counters().m_libraryLoads;
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    using namespace qaxutils::posix;
    const FARPROC address = FindAvailableExport(LibraryOfHandle(module), procName);
    if (address == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
    }
    return address;
}
