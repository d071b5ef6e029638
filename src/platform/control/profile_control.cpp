// Control of the POSIX layer: the private-profile fault hook and cache counters.
#include "platform/control/profile_control.h"

#include "platform/posix/profile/engine/profile_fault_point.h"
#include "platform/posix/profile/engine/profile_text.h"
#include "platform/posix/profile/engine/profile_write_lock.h"

#include <memory>

namespace qaxutils::control {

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
