// The program-start and system-directory controls over the POSIX layer's overrides.
#include "platform/control/process_control.h"

#include "platform/posix/process/process_overrides.h"

namespace qaxutils::control {

void RecordProgramStarts(UINT result) {
    posix::SetRecordedStartResult(result);
}

void StopRecordingProgramStarts() {
    posix::SetRecordedStartResult(std::nullopt);
}

std::vector<std::string> RecordedCommandLines() {
    return posix::RecordedStarts();
}

void SetSystemDirectory(std::optional<std::string> folder) {
    posix::SetSystemDirectoryOverride(std::move(folder));
}

} // namespace qaxutils::control
