// POSIX: reading a whole regular file of bounded size, never blocking on what is not one.
#pragma once

#include "platform/posix/kernel/file_descriptor.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace qaxutils::posix {

struct CRegularFileRead {
    // 0 when read; else an errno: EINVAL for what is no regular file (FIFO, device, socket),
    // EISDIR for a folder, EFBIG for a file above the limit, or what open or read gave.
    int m_error = 0;
    std::string m_bytes;
    struct stat m_status {}; // of the opened file, when it could be opened
};

// Opens the path (following links) without blocking and without taking a controlling terminal,
// and checks on the open descriptor that it is a regular file: 0, or an errno as above (EINVAL,
// EISDIR, or what open gave). file and status are the opened file's when it could be opened.
int OpenRegularFile(const std::string& path, CFileDescriptor& file, struct stat& status);

// Opens the path as OpenRegularFile does, checks that the file holds at most maxBytes, and reads
// it whole. A file that grows past the limit while it is read is refused too.
CRegularFileRead ReadRegularFile(const std::string& path, std::uint64_t maxBytes);

// The same of a regular file that the caller opened (by descriptor, below a folder it holds) and
// looked at: status is its fstat.
CRegularFileRead ReadOpenRegularFile(const CFileDescriptor& file, const struct stat& status,
                                     std::uint64_t maxBytes);

// The reason of a failed read in words: "not a regular file", "larger than N bytes", or the
// system's text for the errno.
std::string DescribeRegularFileError(int error, std::uint64_t maxBytes);

} // namespace qaxutils::posix
