// POSIX: the fault hook consulted by the steps of a profile write.
#include "platform/posix/profile/engine/profile_fault_point.h"

#include <atomic>
#include <mutex>

namespace qaxutils::profile_engine {

namespace {

std::mutex g_hookMutex;
ProfileFaultHook g_hook;
std::atomic<bool> g_hookInstalled{false};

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

} // namespace qaxutils::profile_engine
