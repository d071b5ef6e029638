// Control of the POSIX layer: private-profile files (the parse counter of the file cache, faults
// injected into the file-system steps of a profile write, and the system calls it makes).
#pragma once

#include "platform/posix/profile/engine/profile_fault_point.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace qaxutils::control {

// The file-system steps of one profile write and what each does when a hook is installed.
using profile_engine::CProfileStepFault;
using profile_engine::ProfileFaultHook;
using profile_engine::ProfileFileStep;

// Installs the hook that every step of every profile write consults; an empty hook removes it.
void SetProfileFaultHook(ProfileFaultHook hook);

// Shorthand: counting from now, the step with this index (0 is the next step taken) fails with
// the errno value; every other step runs normally.
void FailProfileStep(unsigned stepIndex, int error);

// The system calls of the durable steps of profile writes, each reported to the observer (with
// the descriptor it acts on: the file written or synced, or the folder synced or renamed in)
// just before it is made; an empty observer stops the reports.
enum class ProfileFileCall { Write, Sync, Rename };
using ProfileFileCallObserver = std::function<void(ProfileFileCall call, int fd)>;
void ObserveProfileFileCalls(ProfileFileCallObserver observer);

// How long a profile writer waits for another writer's lock before the write fails with
// ERROR_SHARING_VIOLATION (5 seconds unless set).
void SetProfileLockWait(std::chrono::milliseconds wait);

// How many profile texts have been parsed in this process; unchanged files are served from the
// cache without a parse.
std::uint64_t ProfileParseCount();

} // namespace qaxutils::control
