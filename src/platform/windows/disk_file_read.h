// Windows: what the bounded reads of whole files and first lines share: opening a file on disk
// for reading, and reading up to a count of its bytes.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <windows.h>

namespace qaxutils::windows {

struct CHandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using CHandleOwner = std::unique_ptr<std::remove_pointer_t<HANDLE>, CHandleCloser>;

// The file's handle, or none with why in *failure. Consoles, pipes and devices are refused.
inline CHandleOwner OpenDiskFile(const std::string& path, std::string* failure) {
    const HANDLE opened =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        *failure = "Windows error " + std::to_string(GetLastError());
        return nullptr;
    }
    CHandleOwner file(opened);
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        *failure = "not a regular file";
        return nullptr;
    }
    return file;
}

// At most count bytes from the file's position on: fewer at its end.
inline std::string ReadUpTo(HANDLE file, std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t filled = 0;
    DWORD got = 0;
    while (filled < bytes.size() &&
           ReadFile(file, bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled), &got,
                    nullptr) &&
           got > 0) {
        filled += got;
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace qaxutils::windows
