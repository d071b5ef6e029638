// POSIX implementation of the program-start and system-directory controls.
#include "platform/control/process_control.h"

#include "platform/posix/process_overrides.h"

#include <mutex>

namespace {
struct CProcessOverrides {
    std::mutex m_lock;
    std::optional<UINT> m_recordedResult;
    std::vector<std::string> m_recorded;
    std::optional<std::string> m_systemDirectory;
};

CProcessOverrides& Overrides() {
    static CProcessOverrides overrides;
    return overrides;
}
} // namespace

namespace qaxutils::control {

void RecordProgramStarts(UINT result) {
    std::lock_guard guard(Overrides().m_lock);
    Overrides().m_recordedResult = result;
    Overrides().m_recorded.clear();
}

void StopRecordingProgramStarts() {
    std::lock_guard guard(Overrides().m_lock);
    Overrides().m_recordedResult.reset();
    Overrides().m_recorded.clear();
}

std::vector<std::string> RecordedCommandLines() {
    std::lock_guard guard(Overrides().m_lock);
    return Overrides().m_recorded;
}

void SetSystemDirectory(std::optional<std::string> folder) {
    std::lock_guard guard(Overrides().m_lock);
    Overrides().m_systemDirectory = std::move(folder);
}

} // namespace qaxutils::control

namespace qaxutils::posix {

std::optional<UINT> RecordProgramStart(const char* commandLine) {
    std::lock_guard guard(Overrides().m_lock);
    if (Overrides().m_recordedResult) {
        Overrides().m_recorded.emplace_back(commandLine != nullptr ? commandLine : "");
    }
    return Overrides().m_recordedResult;
}

std::optional<std::string> SystemDirectoryOverride() {
    std::lock_guard guard(Overrides().m_lock);
    return Overrides().m_systemDirectory;
}

} // namespace qaxutils::posix
