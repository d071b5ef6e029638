// POSIX (Linux): the descriptors open in this process, as /proc lists them, for a child between
// fork and exec where a kernel without close_range leaves nothing else. Internal to the
// program-start facility.
#pragma once

#include "platform/posix/kernel/folder_entries.h"

#include <fcntl.h>
#include <unistd.h>

namespace qaxutils::posix {

// Calls visit(fd) for each open descriptor but the listing's own. False when none could be
// listed.
template <typename Visit>
bool VisitOpenDescriptors(Visit&& visit) noexcept {
    const int listing = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return false;
    }
    const bool listed = VisitFolderEntries(listing, [&visit, listing](const char* name) {
        if (*name < '0' || *name > '9') {
            return; // "." and ".."
        }
        int fd = 0;
        for (const char* digit = name; *digit >= '0' && *digit <= '9'; ++digit) {
            fd = fd * 10 + (*digit - '0');
        }
        if (fd != listing) {
            visit(fd);
        }
    });
    close(listing);
    return listed;
}

} // namespace qaxutils::posix
