// What profile writes leave beside a profile: its temporary files (".<name>.<random>.tmp") that
// were not cleaned up.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace qaxutils {

inline std::size_t LeftoversBeside(const std::filesystem::path& profile) {
    const std::string prefix = "." + profile.filename().string() + ".";
    std::size_t left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(profile.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".tmp")) {
            ++left;
        }
    }
    return left;
}

} // namespace qaxutils
