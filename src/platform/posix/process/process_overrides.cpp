// POSIX layer: the recorded program starts and the system-directory override.
#include "platform/posix/process/process_overrides.h"

#include "platform/module_lifetime.h"

#include <mutex>

namespace qaxutils::posix {
namespace {
struct CProcessOverrides {
    std::mutex m_lock;
    std::optional<UINT> m_recordedResult;
    std::vector<std::string> m_recorded;
    std::optional<std::string> m_systemDirectory;
};

CProcessOverrides& Overrides() {
    static qaxutils::CModuleLifetime<CProcessOverrides> overrides;
    return overrides.Object();
}
} // namespace

void SetRecordedStartResult(std::optional<UINT> result) {
    std::lock_guard guard(Overrides().m_lock);
    Overrides().m_recordedResult = result;
    Overrides().m_recorded.clear();
}

std::vector<std::string> RecordedStarts() {
    std::lock_guard guard(Overrides().m_lock);
    return Overrides().m_recorded;
}

std::optional<UINT> RecordProgramStart(const char* commandLine) {
    std::lock_guard guard(Overrides().m_lock);
    if (Overrides().m_recordedResult) {
        Overrides().m_recorded.emplace_back(commandLine != nullptr ? commandLine : "");
    }
    return Overrides().m_recordedResult;
}

void SetSystemDirectoryOverride(std::optional<std::string> folder) {
    std::lock_guard guard(Overrides().m_lock);
    Overrides().m_systemDirectory = std::move(folder);
}

std::optional<std::string> SystemDirectoryOverride() {
    std::lock_guard guard(Overrides().m_lock);
    return Overrides().m_systemDirectory;
}

} // namespace qaxutils::posix
