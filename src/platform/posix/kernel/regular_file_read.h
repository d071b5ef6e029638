// POSIX: reading a whole regular file of bounded size without ever blocking on its opening.
#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>

namespace qaxutils::posix {

// Opens the file (following links) without blocking, so that a FIFO or a device given in place of
// a file cannot stall the caller, and reads it whole. Gives 0 with the bytes and the status of the
// open file, or an errno: EISDIR for a folder, EINVAL for anything else that is not a regular
// file, EFBIG when it holds more than maxBytes. A file that shrinks while it is read gives the
// bytes read; `bytes.size() != status.st_size` tells the caller.
int ReadRegularFile(const char* path, std::size_t maxBytes, std::string& bytes,
                    struct stat& status);

} // namespace qaxutils::posix
