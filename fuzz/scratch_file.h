// Files on disk for fuzzers that drive file operations: one folder per fuzzing process, removed
// when it exits.
#pragma once

#include "support/file_text.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

class CScratchFolder {
public:
    static const CScratchFolder& Instance() {
        static const CScratchFolder folder;
        return folder;
    }
    std::string File(const char* name) const { return (m_path / name).string(); }

private:
    CScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qaxfuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_path = pattern;
    }
    ~CScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::filesystem::path m_path;
};

inline void WriteWholeFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
