// Files on disk for fuzzers that drive file operations: one folder per fuzzing process, removed
// when it exits.
#pragma once

#include "support/file_text.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace qaxutils {

// One folder per fuzzing process.
inline const CTempDir& ScratchFolder() {
    static const CTempDir folder(std::filesystem::temp_directory_path(), "qaxfuzz-");
    return folder;
}

inline void WriteWholeFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace qaxutils
