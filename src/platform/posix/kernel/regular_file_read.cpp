// POSIX: reading a whole regular file of bounded size, never blocking on what is not one.
#include "platform/posix/kernel/regular_file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace qaxutils::posix {

namespace {
// Files that report no size (those of /proc) are read in steps of this many bytes.
constexpr std::size_t kReadStep = 64 * 1024;
} // namespace

int OpenRegularFile(const std::string& path, CFileDescriptor& file, struct stat& status) {
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one.
    file.Reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen() || ::fstat(file.Get(), &status) != 0) {
        return errno;
    }
    if (!S_ISREG(status.st_mode)) {
        return S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    }
    return 0;
}

CRegularFileRead ReadRegularFile(const std::string& path, std::uint64_t maxBytes) {
    CFileDescriptor file;
    struct stat status {};
    if (const int error = OpenRegularFile(path, file, status); error != 0) {
        CRegularFileRead result;
        result.m_error = error;
        result.m_status = status;
        return result;
    }
    return ReadOpenRegularFile(file, status, maxBytes);
}

CRegularFileRead ReadOpenRegularFile(const CFileDescriptor& file, const struct stat& status,
                                     std::uint64_t maxBytes) {
    CRegularFileRead result;
    result.m_status = status;
    const auto size = static_cast<std::uint64_t>(result.m_status.st_size);
    if (size > maxBytes) {
        result.m_error = EFBIG;
        return result;
    }
    // One byte beyond the limit tells a file that grew past it from one that ends there.
    const std::uint64_t readLimit = maxBytes < UINT64_MAX ? maxBytes + 1 : maxBytes;
    // Room for the read past the end that finds the file's end, so that it moves no byte: a second
    // copy of a large file, freed at once, would leave the heap holding as much again.
    result.m_bytes.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(std::max<std::uint64_t>(size, 1) + kReadStep, readLimit)));
    result.m_bytes.resize(static_cast<std::size_t>(std::max<std::uint64_t>(size, 1)));
    std::size_t filled = 0;
    for (;;) {
        if (filled == result.m_bytes.size()) {
            if (filled >= readLimit) {
                result.m_bytes.clear();
                result.m_error = EFBIG;
                return result;
            }
            result.m_bytes.resize(
                static_cast<std::size_t>(std::min<std::uint64_t>(filled + kReadStep, readLimit)));
        }
        const ssize_t got =
            ::read(file.Get(), result.m_bytes.data() + filled, result.m_bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            result.m_bytes.clear();
            result.m_error = errno;
            return result;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    result.m_bytes.resize(filled);
    return result;
}

std::string DescribeRegularFileError(int error, std::uint64_t maxBytes) {
    switch (error) {
    case EINVAL:
        return "not a regular file";
    case EISDIR:
        return "a folder, not a regular file";
    case EFBIG:
        return "larger than " + std::to_string(maxBytes) + " bytes";
    default:
        return std::strerror(error);
    }
}

} // namespace qaxutils::posix
