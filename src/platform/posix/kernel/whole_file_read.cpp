// POSIX: whole reads of bounded regular files, over the kernel facility's reader.
#include "platform/whole_file_read.h"

#include "platform/posix/kernel/regular_file_read.h"

namespace qaxutils {

CWholeFileRead ReadWholeRegularFile(const std::string& path, std::uint64_t maxBytes) {
    posix::CRegularFileRead read = posix::ReadRegularFile(path, maxBytes);
    if (read.m_error != 0) {
        return {std::nullopt, posix::DescribeRegularFileError(read.m_error, maxBytes)};
    }
    return {std::move(read.m_bytes), {}};
}

} // namespace qaxutils
