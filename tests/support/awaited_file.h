// Files that started programs leave behind: waiting for them to appear.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace qaxutils {

// True once the file exists; gives up after five seconds. A started program runs on its own, so
// its traces are polled for rather than waited on.
inline bool AwaitFile(const std::string& path) {
    for (int tries = 0; tries < 500; ++tries) {
        if (std::filesystem::exists(path)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace qaxutils
