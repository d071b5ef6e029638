// Scoped owners of the system resources that the platform checks acquire: each is released when
// its owner goes, on every path.
#pragma once

#include "platform/win32.h"

#include <memory>
#include <type_traits>

namespace qaxutils {

struct CRegistryKeyCloser {
    void operator()(HKEY key) const noexcept { RegCloseKey(key); }
};
using CRegistryKeyOwner = std::unique_ptr<std::remove_pointer_t<HKEY>, CRegistryKeyCloser>;

struct CLocalBlockFreer {
    void operator()(void* block) const noexcept { LocalFree(block); }
};
using CLocalBlockOwner = std::unique_ptr<void, CLocalBlockFreer>;

struct CHandleCloser {
    void operator()(HANDLE handle) const noexcept { CloseHandle(handle); }
};
using CHandleOwner = std::unique_ptr<void, CHandleCloser>;

struct CSidFreer {
    void operator()(PSID sid) const noexcept { FreeSid(sid); }
};
using CSidOwner = std::unique_ptr<void, CSidFreer>;

struct CLibraryFreer {
    void operator()(HMODULE library) const noexcept { FreeLibrary(library); }
};
using CLibraryOwner = std::unique_ptr<std::remove_pointer_t<HMODULE>, CLibraryFreer>;

// A buffer from WTSQuerySessionInformationA, handed back to the library's own WTSFreeMemory.
struct CSessionBufferFreer {
    PFN_WTSFreeMemory m_freeMemory;
    void operator()(LPSTR buffer) const noexcept { m_freeMemory(buffer); }
};
using CSessionBufferOwner = std::unique_ptr<CHAR, CSessionBufferFreer>;

} // namespace qaxutils
