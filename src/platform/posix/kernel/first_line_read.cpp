// POSIX: the first line of a regular file, a pipe or a FIFO, waited for with a deadline.
#include "platform/first_line_read.h"

#include "platform/posix/kernel/file_descriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qaxutils {

namespace {
CFirstLineRead Failure(std::string reason) {
    return {std::nullopt, std::move(reason)};
}
} // namespace

CFirstLineRead ReadFirstLine(const std::string& path, std::uint64_t maxBytes,
                             std::chrono::milliseconds wait) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + wait;
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one, and reads wait
    // in poll, whose wait ends.
    posix::CFileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!file.IsOpen() || ::fstat(file.Get(), &status) != 0) {
        return Failure(std::strerror(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        return Failure("a folder, not a regular file");
    }
    if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) {
        return Failure("not a regular file or a pipe");
    }
    // What follows the line belongs to the next reader, as when the key and the data come on one
    // standard input: a pipe is read a byte at a time, and a regular file that is standard input
    // through fd 0 itself, whose offset the next reader starts from (a file opened anew starts at
    // its beginning).
    struct stat input {};
    const bool isInput = S_ISREG(status.st_mode) && ::fstat(STDIN_FILENO, &input) == 0 &&
                         input.st_dev == status.st_dev && input.st_ino == status.st_ino;
    const int from = isInput ? STDIN_FILENO : file.Get();
    const bool shared = isInput || S_ISFIFO(status.st_mode);
    std::string bytes;
    char buffer[512];
    for (;;) {
        const std::size_t newline = bytes.find('\n');
        if (newline != std::string::npos && newline <= maxBytes) {
            bytes.resize(newline);
            return {std::move(bytes), {}};
        }
        if (bytes.size() > maxBytes) {
            return Failure("its first line is longer than " + std::to_string(maxBytes) + " bytes");
        }
        const ssize_t got = ::read(from, buffer, shared ? 1 : sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0) {
            // A FIFO whose writer has not come yet reads as ended too: wait for it within the
            // deadline, as for data.
            if (!S_ISFIFO(status.st_mode) || !bytes.empty()) {
                return {std::move(bytes), {}};
            }
        } else if (errno != EAGAIN && errno != EINTR) {
            return Failure(std::strerror(errno));
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watched{file.Get(), POLLIN, 0};
        const int ready =
            left.count() > 0 ? ::poll(&watched, 1, static_cast<int>(left.count())) : 0;
        if (ready == 0) {
            return Failure("nothing came within " +
                           std::to_string(std::chrono::ceil<std::chrono::seconds>(wait).count()) +
                           " s; has the pipe a writer?");
        }
        if (ready < 0 && errno != EINTR) {
            return Failure(std::strerror(errno));
        }
        if (got == 0 && (watched.revents & POLLHUP) != 0 && (watched.revents & POLLIN) == 0) {
            // The writer came and went without a byte.
            return {std::string(), {}};
        }
    }
}

CFirstLineRead ReadFirstLineOfStandardInput(std::uint64_t maxBytes,
                                            std::chrono::milliseconds wait) {
    return ReadFirstLine("/dev/stdin", maxBytes, wait);
}

} // namespace qaxutils
