// Windows: whole reads of bounded regular files, through the file's handle.
#include "platform/whole_file_read.h"

#include <memory>
#include <type_traits>
#include <windows.h>

namespace qaxutils {

namespace {
struct CHandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using CHandleOwner = std::unique_ptr<std::remove_pointer_t<HANDLE>, CHandleCloser>;

CWholeFileRead Failure(std::string reason) {
    return {std::nullopt, std::move(reason)};
}
} // namespace

CWholeFileRead ReadWholeRegularFile(const std::string& path, std::uint64_t maxBytes) {
    const HANDLE opened =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return Failure("Windows error " + std::to_string(GetLastError()));
    }
    const CHandleOwner file(opened);
    // Consoles, pipes and devices are of other types.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return Failure("not a regular file");
    }
    DWORD high = 0;
    const DWORD low = GetFileSize(file.get(), &high);
    const std::uint64_t size = (static_cast<std::uint64_t>(high) << 32) | low;
    if (size > maxBytes) {
        return Failure("larger than " + std::to_string(maxBytes) + " bytes");
    }
    // One byte beyond the size tells a file that grew while it was read.
    std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t filled = 0;
    DWORD got = 0;
    while (filled < bytes.size() &&
           ReadFile(file.get(), bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled),
                    &got, nullptr) &&
           got > 0) {
        filled += got;
    }
    if (filled > size) {
        return Failure("changed while it was read");
    }
    bytes.resize(filled);
    return {std::move(bytes), {}};
}

} // namespace qaxutils
