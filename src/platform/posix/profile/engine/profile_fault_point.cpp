// POSIX: the fault hook consulted by the steps of a profile write, and their system calls.
#include "platform/posix/profile/engine/profile_fault_point.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace qaxutils::profile_engine {

namespace {

std::mutex g_hookMutex;
ProfileFaultHook g_hook;
std::atomic<bool> g_hookInstalled{false};

constexpr CProfileFileCalls kSystemCalls{::write, ::fsync, ::renameat};
std::atomic<const CProfileFileCalls*> g_calls{&kSystemCalls};

} // namespace

void InstallProfileFaultHook(ProfileFaultHook hook) {
    std::lock_guard<std::mutex> guard(g_hookMutex);
    g_hook = std::move(hook);
    g_hookInstalled.store(static_cast<bool>(g_hook));
}

CProfileStepFault CheckProfileStep(ProfileFileStep step) {
    if (!g_hookInstalled.load()) {
        return {};
    }
    std::lock_guard<std::mutex> guard(g_hookMutex);
    return g_hook ? g_hook(step) : CProfileStepFault{};
}

const CProfileFileCalls& ProfileFileCalls() {
    return *g_calls.load();
}

void InstallProfileFileCalls(const CProfileFileCalls* calls) {
    g_calls.store(calls != nullptr ? calls : &kSystemCalls);
}

} // namespace qaxutils::profile_engine
