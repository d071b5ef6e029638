// POSIX implementation of finding programs and of the detached start.
#include "platform/posix/process/program_start.h"

#include "platform/posix/process/program_child.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace qaxutils::posix {

bool IsProgramFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

std::string FindInSearchPath(const std::string& name) {
    if (name.size() > NAME_MAX) {
        return {}; // names no file in any folder
    }
    const char* searchPath = std::getenv("PATH");
    std::string_view folders = searchPath != nullptr ? searchPath : "/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t colon = std::min(folders.find(':'), folders.size());
        const std::string folder(folders.substr(0, colon));
        folders.remove_prefix(std::min(colon + 1, folders.size()));
        if (folder.starts_with('/') && IsProgramFile(folder + "/" + name)) {
            return folder + "/" + name;
        }
    }
    return {};
}

std::string FindProgram(const std::string& name) {
    if (name.find('/') == std::string::npos) {
        return FindInSearchPath(name);
    }
    return IsProgramFile(name) ? name : std::string();
}

int StartDetachedProgram(const std::string& path, const std::vector<std::string>& argv) {
    const CProgramVectors vectors(argv);
    CChildPlan plan;
    plan.m_path = path.c_str();
    plan.m_argv = vectors.Argv();
    plan.m_environment = vectors.Environment();
    plan.m_detached = true;
    pid_t child = 0;
    return ForkProgram(plan, child, nullptr, nullptr);
}

} // namespace qaxutils::posix
