// Control of the POSIX layer: the private-profile fault hook and cache counters.
#include "platform/control/profile_control.h"

#include "platform/posix/profile/engine/profile_fault_point.h"
#include "platform/posix/profile/engine/profile_text.h"
#include "platform/posix/profile/engine/profile_write_lock.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace qaxutils::control {

namespace {
std::mutex g_observerMutex;
ProfileFileCallObserver g_observer;

void Report(ProfileFileCall call, int fd) {
    const std::lock_guard<std::mutex> guard(g_observerMutex);
    if (g_observer) {
        g_observer(call, fd);
    }
}

constexpr profile_engine::CProfileFileCalls kObservedCalls{
    [](int fd, const void* bytes, std::size_t count) {
        Report(ProfileFileCall::Write, fd);
        return ::write(fd, bytes, count);
    },
    [](int fd) {
        Report(ProfileFileCall::Sync, fd);
        return ::fsync(fd);
    },
    [](int fromFolder, const char* from, int toFolder, const char* to) {
        Report(ProfileFileCall::Rename, fromFolder);
        return ::renameat(fromFolder, from, toFolder, to);
    }};
} // namespace

void ObserveProfileFileCalls(ProfileFileCallObserver observer) {
    const bool observing = static_cast<bool>(observer);
    {
        const std::lock_guard<std::mutex> guard(g_observerMutex);
        g_observer = std::move(observer);
    }
    profile_engine::InstallProfileFileCalls(observing ? &kObservedCalls : nullptr);
}

void SetProfileFaultHook(ProfileFaultHook hook) {
    profile_engine::InstallProfileFaultHook(std::move(hook));
}

void FailProfileStep(unsigned stepIndex, int error) {
    auto taken = std::make_shared<unsigned>(0);
    SetProfileFaultHook([taken, stepIndex, error](ProfileFileStep) {
        CProfileStepFault fault;
        if ((*taken)++ == stepIndex) {
            fault.m_error = error;
        }
        return fault;
    });
}

void SetProfileLockWait(std::chrono::milliseconds wait) {
    profile_engine::SetProfileLockWait(wait);
}

std::uint64_t ProfileParseCount() {
    return profile_engine::CProfileText::ParseCount();
}

} // namespace qaxutils::control
