// POSIX layer: ends a running program's process group when its starter dies by any means, a
// kill -9 included, which the parent-death signal cannot do for the program's own children.
// Internal to the program-start facility.
#pragma once

#include "platform/posix/kernel/file_descriptor.h"

#include <sys/types.h>

namespace qaxutils::posix {

class CGroupWatcher {
public:
    CGroupWatcher() = default;
    CGroupWatcher(const CGroupWatcher&) = delete;
    CGroupWatcher& operator=(const CGroupWatcher&) = delete;
    ~CGroupWatcher() { End(); }

    // Forks the watcher into `group`, with every signal blocked, as the caller's must be. It
    // waits on a pipe that only we can write, and once that pipe ends (our exit or End) it kills
    // the group. Being one of the group, it keeps the group's id from naming another. The
    // fork's error number, 0 when it watches.
    int Start(pid_t group);

    // Our run is over: the watcher ends what is left of the group, and is waited for.
    void End() noexcept;

private:
    CFileDescriptor m_lifeline;
    pid_t m_watcher = 0;
};

} // namespace qaxutils::posix
