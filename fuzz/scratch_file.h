// Files on disk for fuzzers that drive file operations: one folder per fuzzing process, removed
// when it exits.
#pragma once

#include "support/file_text.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <string>

namespace qaxutils {

// One folder per fuzzing process.
inline const CTempDir& ScratchFolder() {
    static const CTempDir folder(std::filesystem::temp_directory_path(), "qaxfuzz-");
    return folder;
}

} // namespace qaxutils
