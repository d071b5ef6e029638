// POSIX: getrandom, a new file of mode 0600 made with O_EXCL, explicit_bzero.
#include "new_key_file.h"
#include "posix_file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qaxutils {

// Makes the secret, stores it and wipes it. Random bytes are gathered until the count is full, as
// getrandom may give fewer than asked or be interrupted by a signal, which adds nothing and tries
// again.
std::string TakeRandomBytes(unsigned char* bytes, std::size_t count) {
    for (std::size_t filled = 0; filled < count;) {
        const ssize_t got = getrandom(bytes + filled, count - filled, 0);
        if (got < 0 && errno != EINTR) {
            return WithErrno("cannot take random bytes from the system");
        }
        filled += got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    return {};
}

std::string CreateKeyFile(const std::string& path, std::string_view text) {
    const int descriptor =
        open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return errno == EEXIST ? DescribeExistingKeyFile(path) : WithErrno("cannot make " + path);
    }
    // The umask may only take rights away; the mode is exactly 0600 either way.
    bool done = fchmod(descriptor, 0600) == 0;
    std::string problem = done ? "" : WithErrno("cannot set the mode of " + path);
    if (done && (!WriteAll(descriptor, text) || fsync(descriptor) != 0)) {
        // The message is built before close, which could change errno.
        problem = WithErrno("cannot write " + path);
        done = false;
    }
    // close comes first in the test so that it runs after a failure too; its own error is reported
    // only when nothing failed earlier.
    if (close(descriptor) != 0 && done) {
        problem = WithErrno("cannot write " + path);
        done = false;
    }
    if (!done) {
        // O_EXCL means that this point is reached only with a file made by this call, so no
        // earlier key is removed.
        unlink(path.c_str());
    }
    return problem;
}

void WipeSecret(void* bytes, std::size_t count) {
    explicit_bzero(bytes, count);
}

} // namespace qaxutils
