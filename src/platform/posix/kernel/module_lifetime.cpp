// POSIX implementation of the module-lifetime mark. The two ends of a module run in opposite
// orders: an unload (dlclose) runs the module's destructor functions first and then destroys its
// static objects; the process's exit destroys the static objects first and runs the destructor
// functions last. So a destructor function that finds no static object destroyed yet marks an
// unload.
#include "platform/module_lifetime.h"

#include <atomic>

namespace {
constinit std::atomic<bool> g_staticsDestroyed{false};
constinit std::atomic<bool> g_unloading{false};

struct CStaticsSentinel {
    ~CStaticsSentinel() { g_staticsDestroyed = true; }
} g_sentinel;

__attribute__((destructor)) void MarkUnloading() {
    if (!g_staticsDestroyed) {
        g_unloading = true;
    }
}
} // namespace

namespace qaxutils {

bool IsModuleUnloading() noexcept {
    return g_unloading;
}

bool IsProcessEnding() noexcept {
    return g_staticsDestroyed;
}

} // namespace qaxutils
