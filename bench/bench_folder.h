// The folder that the benchmarks' files live in, removed with everything in it at exit.
#pragma once

#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>

namespace qaxutils {

// Under BENCH_TMPDIR when set, else /dev/shm where there is one: a file system in memory keeps
// the disk's flush times out of the figures, so that they show the code's own cost.
inline const CTempDir& BenchFolder() {
    static const CTempDir folder = [] {
        const char* root = std::getenv("BENCH_TMPDIR");
        const std::filesystem::path base = root != nullptr && *root != '\0' ? root
                                           : std::filesystem::is_directory("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        return CTempDir(base, "qaxutils-bench-");
    }();
    return folder;
}

} // namespace qaxutils
