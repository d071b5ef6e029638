// Windows: whole reads of bounded regular files, through the file's handle.
#include "platform/whole_file_read.h"

#include "disk_file_read.h"

namespace qaxutils {

CWholeFileRead ReadWholeRegularFile(const std::string& path, std::uint64_t maxBytes) {
    std::string failure;
    const windows::CHandleOwner file = windows::OpenDiskFile(path, &failure);
    if (!file) {
        return {std::nullopt, failure};
    }
    DWORD high = 0;
    const DWORD low = GetFileSize(file.get(), &high);
    const std::uint64_t size = (static_cast<std::uint64_t>(high) << 32) | low;
    if (size > maxBytes) {
        return {std::nullopt, "larger than " + std::to_string(maxBytes) + " bytes"};
    }
    // One byte beyond the size tells a file that grew while it was read.
    std::string bytes = windows::ReadUpTo(file.get(), static_cast<std::size_t>(size) + 1);
    if (bytes.size() > size) {
        return {std::nullopt, "changed while it was read"};
    }
    return {std::move(bytes), {}};
}

} // namespace qaxutils
