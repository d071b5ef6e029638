// Whole-file reads and writes for tests that lay out and check what is on disk, byte for byte.
#pragma once

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace qaxutils {

// The file's bytes, or nothing when it cannot be opened.
inline std::optional<std::string> ReadFileIfPresent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file's bytes; empty when it cannot be opened.
inline std::string ReadFileText(const std::string& path) {
    return ReadFileIfPresent(path).value_or(std::string());
}

// Replaces the file's bytes (or makes the file) with exactly these.
inline void WriteFileText(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace qaxutils
