// The folder that the benchmarks' files live in, removed with everything in it at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// Under BENCH_TMPDIR when set, else /dev/shm where there is one: a file system in memory keeps
// the disk's flush times out of the figures, so that they show the code's own cost.
class CBenchFolder {
public:
    static const CBenchFolder& Instance() {
        static const CBenchFolder folder;
        return folder;
    }

    std::string File(const std::string& name) const { return (m_path / name).string(); }

    CBenchFolder(const CBenchFolder&) = delete;
    CBenchFolder& operator=(const CBenchFolder&) = delete;

private:
    CBenchFolder() {
        const char* root = std::getenv("BENCH_TMPDIR");
        std::filesystem::path base = root != nullptr && *root != '\0' ? root
                                     : std::filesystem::is_directory("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "qaxutils-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a folder under " + base.string());
        }
        m_path = pattern;
    }
    ~CBenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    std::filesystem::path m_path;
};
