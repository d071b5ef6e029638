// Windows: the first line of a regular file. Pipes are refused: a read of a pipe through a path
// has no deadline there.
#include "platform/first_line_read.h"

#include "disk_file_read.h"

namespace qaxutils {

CFirstLineRead ReadFirstLine(const std::string& path, std::uint64_t maxBytes,
                             std::chrono::milliseconds /*wait*/) {
    std::string failure;
    const windows::CHandleOwner file = windows::OpenDiskFile(path, &failure);
    if (!file) {
        return {std::nullopt, failure};
    }
    // One byte beyond the limit tells a line that ends there from one that goes on.
    std::string bytes = windows::ReadUpTo(file.get(), static_cast<std::size_t>(maxBytes) + 1);
    const std::size_t newline = bytes.find('\n');
    if (newline != std::string::npos) {
        bytes.resize(newline);
    } else if (bytes.size() > maxBytes) {
        return {std::nullopt,
                "its first line is longer than " + std::to_string(maxBytes) + " bytes"};
    }
    return {std::move(bytes), {}};
}

} // namespace qaxutils
