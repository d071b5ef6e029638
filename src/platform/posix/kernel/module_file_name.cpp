// POSIX implementation of GetModuleFileNameA: a module handle is any address inside the shared
// object (its load base, as on Windows); null names the main program.
#include "platform/win32.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {
// The object this code is built into, with its full path resolved when it was loaded: the name
// the loader keeps may be relative to the working folder of that moment. Constant-initialised
// and never destroyed, so that it reads the same up to the process's last instruction.
struct CLoadedObject {
    const void* m_base;
    char m_path[PATH_MAX];
};
constinit CLoadedObject g_ownObject{};

const char kAnchor = 0;

__attribute__((constructor)) void RememberOwnObject() {
    Dl_info info{};
    if (dladdr(&kAnchor, &info) != 0 && info.dli_fname != nullptr && *info.dli_fname != '\0' &&
        realpath(info.dli_fname, g_ownObject.m_path) != nullptr) {
        g_ownObject.m_base = info.dli_fbase;
    }
}

// Full path of the object that holds the address, or of the program for null; empty when unknown.
std::string ResolveModulePath(HMODULE module) {
    char resolved[PATH_MAX];
    if (module == nullptr) {
        const ssize_t length = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
        return length > 0 ? std::string(resolved, static_cast<std::size_t>(length)) : std::string();
    }
    Dl_info info{};
    if (dladdr(module, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == '\0') {
        return {};
    }
    if (g_ownObject.m_base != nullptr && info.dli_fbase == g_ownObject.m_base) {
        return g_ownObject.m_path;
    }
    // Another object: its name is resolved against the working folder of now.
    return realpath(info.dli_fname, resolved) != nullptr ? std::string(resolved)
                                                         : std::string(info.dli_fname);
}
} // namespace

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    const std::string path = ResolveModulePath(module);
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // As Windows does: a name that does not fit is cut to size - 1 bytes and terminated, and the
    // result is the whole size.
    if (path.size() >= size) {
        std::memcpy(fileName, path.data(), size - 1);
        fileName[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}
