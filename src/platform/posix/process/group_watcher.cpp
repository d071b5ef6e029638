// POSIX implementation of the group's watcher: a process that holds nothing but the read end of
// a pipe, blocked on it with every signal blocked.
#include "platform/posix/process/group_watcher.h"

#include "platform/posix/process/open_descriptors.h"
#include "platform/posix/process/program_child.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <unistd.h>

namespace qaxutils::posix {
namespace {

// In the watcher only: async-signal-safe calls alone.
[[noreturn]] void Watch(pid_t group, int lifeline, int ours) {
    // Only the starter may hold the end for writing, nor may the watcher keep open any other
    // pipe whose end someone awaits (the program's start report, another thread's lifeline).
    close(ours);
    const auto first = static_cast<unsigned>(lifeline);
    if ((lifeline > 0 && close_range(0, first - 1, 0) != 0) ||
        close_range(first + 1, ~0U, 0) != 0) {
        VisitOpenDescriptors([lifeline](int fd) {
            if (fd != lifeline) {
                close(fd);
            }
        });
    }
    (void)setpgid(0, group);
    char byte = 0;
    while (read(lifeline, &byte, 1) < 0 && errno == EINTR) {
    }
    kill(-group, SIGKILL);
    _exit(0);
}

} // namespace

int CGroupWatcher::Start(pid_t group) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return errno;
    }
    const CFileDescriptor reading(ends[0]);
    m_lifeline.Reset(ends[1]);
    const pid_t forked = fork();
    if (forked == 0) {
        Watch(group, reading.Get(), m_lifeline.Get());
    }
    if (forked < 0) {
        const int error = errno;
        m_lifeline.Reset();
        return error;
    }
    m_watcher = forked;
    return 0;
}

void CGroupWatcher::End() noexcept {
    m_lifeline.Reset();
    if (m_watcher > 0) {
        Reap(m_watcher);
        m_watcher = 0;
    }
}

} // namespace qaxutils::posix
