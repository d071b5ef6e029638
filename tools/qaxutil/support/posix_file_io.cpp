/*
 * Puts errno values into words and writes whole buffers to a descriptor.
 */
#include "posix_file_io.h"

#include <cstring>
#include <unistd.h>

namespace qaxutils {

std::string WithErrno(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

bool WriteAll(int descriptor, std::string_view bytes) {
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t count = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno != EINTR) {
            return false;
        }
        // A short write advances by its count: 10 bytes may go as 4, then 6. An interrupted one
        // adds 0 and is tried again.
        written += count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    return true;
}

} // namespace qaxutils
