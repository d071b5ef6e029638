// Changes the working folder for as long as it lives, for tests of relative names.
#pragma once

#include <filesystem>

namespace qaxutils {

class CWorkingFolder {
public:
    explicit CWorkingFolder(const std::filesystem::path& folder)
        : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    CWorkingFolder(const CWorkingFolder&) = delete;
    CWorkingFolder& operator=(const CWorkingFolder&) = delete;
    ~CWorkingFolder() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

} // namespace qaxutils
