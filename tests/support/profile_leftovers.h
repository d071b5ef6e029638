// What profile writes leave beside a profile: its temporary files (".<name>.<random>.tmp") that
// were not cleaned up, and every name in its folder, to compare before and after a call.
#pragma once

#include <cstddef>
#include <filesystem>
#include <set>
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

inline std::set<std::string> NamesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

} // namespace qaxutils
