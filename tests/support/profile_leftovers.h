// What profile writes leave beside a profile: every file of its folder but the profile itself and
// its writers' lock file (".<name>.lock"), that is, temporary files that were not cleaned up.
#pragma once

#include <cstddef>
#include <filesystem>

inline std::size_t LeftoversBeside(const std::filesystem::path& profile) {
    const std::filesystem::path lock =
        profile.parent_path() / ("." + profile.filename().string() + ".lock");
    std::size_t left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(profile.parent_path())) {
        left += entry.path() != profile && entry.path() != lock ? 1 : 0;
    }
    return left;
}
