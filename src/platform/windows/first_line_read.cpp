// Windows: the first line of a regular file. Pipes are refused: a console's redirection gives
// the key through a file there, and a read of a pipe through a path has no deadline.
#include "platform/first_line_read.h"

#include <memory>
#include <type_traits>
#include <windows.h>

namespace qaxutils {

namespace {
struct CHandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using CHandleOwner = std::unique_ptr<std::remove_pointer_t<HANDLE>, CHandleCloser>;

CFirstLineRead Failure(std::string reason) {
    return {std::nullopt, std::move(reason)};
}
} // namespace

CFirstLineRead ReadFirstLine(const std::string& path, std::uint64_t maxBytes,
                             std::chrono::milliseconds /*wait*/) {
    const HANDLE opened =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return Failure("Windows error " + std::to_string(GetLastError()));
    }
    const CHandleOwner file(opened);
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return Failure("not a regular file");
    }
    // One byte beyond the limit tells a line that ends there from one that goes on.
    std::string bytes(static_cast<std::size_t>(maxBytes) + 1, '\0');
    std::size_t filled = 0;
    DWORD got = 0;
    while (filled < bytes.size() &&
           ReadFile(file.get(), bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled),
                    &got, nullptr) &&
           got > 0) {
        filled += got;
    }
    bytes.resize(filled);
    const std::size_t newline = bytes.find('\n');
    if (newline != std::string::npos) {
        bytes.resize(newline);
    } else if (filled > maxBytes) {
        return Failure("its first line is longer than " + std::to_string(maxBytes) + " bytes");
    }
    return {std::move(bytes), {}};
}

} // namespace qaxutils
