// Whole-file reads for tests that check what is on disk, byte for byte.
#pragma once

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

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

} // namespace qaxutils
