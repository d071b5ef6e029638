// POSIX: bounded, non-blocking whole-file reads.
#include "platform/posix/kernel/regular_file_read.h"

#include "platform/posix/kernel/file_descriptor.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>

namespace qaxutils::posix {

int ReadRegularFile(const char* path, std::size_t maxBytes, std::string& bytes,
                    struct stat& status) {
    CFileDescriptor file(::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen() || ::fstat(file.Get(), &status) != 0) {
        return errno;
    }
    if (!S_ISREG(status.st_mode)) {
        return S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    }
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        return EFBIG;
    }
    bytes.assign(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return 0;
}

} // namespace qaxutils::posix
