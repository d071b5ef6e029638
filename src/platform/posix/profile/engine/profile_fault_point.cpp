// POSIX: the fault hook consulted by the steps of a profile write.
#include "platform/posix/profile_fault_point.h"

#include <atomic>
#include <mutex>

namespace qaxutils::posix {

namespace {

std::mutex g_hookMutex;
control::ProfileFaultHook g_hook;
std::atomic<bool> g_hookInstalled{false};

} // namespace

void InstallProfileFaultHook(control::ProfileFaultHook hook) {
    std::lock_guard<std::mutex> guard(g_hookMutex);
    g_hook = std::move(hook);
    g_hookInstalled.store(static_cast<bool>(g_hook));
}

control::ProfileStepFault CheckProfileStep(control::ProfileFileStep step) {
    if (!g_hookInstalled.load()) {
        return {};
    }
    std::lock_guard<std::mutex> guard(g_hookMutex);
    return g_hook ? g_hook(step) : control::ProfileStepFault{};
}

} // namespace qaxutils::posix
