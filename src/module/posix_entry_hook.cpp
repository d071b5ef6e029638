// POSIX implementation of the loader's calls to the entry routine: process attach when the
// shared object is loaded, process detach when it is unloaded. Built into the shared object only.
// An unload may be the process's exit, which, unlike Windows', leaves the other threads running:
// the detach then says so, as Windows' loader does, with a non-null reserved argument.
#include "module/entry_routine.h"
#include "platform/module_lifetime.h"

#include <dlfcn.h>

namespace {
const char kAnchor = 0;

// The shared object's load base, which plays the instance handle.
HINSTANCE OwnInstance() {
    Dl_info info{};
    return dladdr(&kAnchor, &info) != 0 ? static_cast<HINSTANCE>(info.dli_fbase) : nullptr;
}

__attribute__((constructor)) void AttachProcess() {
    DllMain(OwnInstance(), DLL_PROCESS_ATTACH, nullptr);
}

// Windows' non-null reserved argument of a detach at process exit.
char kProcessEnding = 0;

__attribute__((destructor)) void DetachProcess() {
    DllMain(OwnInstance(), DLL_PROCESS_DETACH,
            qaxutils::IsProcessEnding() ? &kProcessEnding : nullptr);
}
} // namespace
