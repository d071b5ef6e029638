// A fresh folder, removed with everything in it when its owner goes: per test, or per process
// for the benchmarks and fuzzers.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace qaxutils {

class CTempDir {
public:
    // Under QAXUTILS_TEST_TMPDIR when set, else the system's temporary folder.
    CTempDir() : CTempDir(DefaultBase(), "qaxutils-") {}

    CTempDir(const std::filesystem::path& base, const std::string& prefix) {
        std::filesystem::create_directories(base);
        std::string pattern = (base / (prefix + "XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder under " + base.string());
        }
        m_path = pattern;
    }
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;
    ~CTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

    static std::filesystem::path DefaultBase() {
        const char* root = std::getenv("QAXUTILS_TEST_TMPDIR");
        return root != nullptr && *root != '\0' ? std::filesystem::path(root)
                                                : std::filesystem::temp_directory_path();
    }

private:
    std::filesystem::path m_path;
};

} // namespace qaxutils
