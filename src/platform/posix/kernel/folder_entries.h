// POSIX (Linux): the entries of a folder held by a descriptor, read by getdents64 into a buffer on
// the stack: nothing is allocated, so a signal handler and a child between fork and exec may read
// them too.
#pragma once

#include <dirent.h>
#include <unistd.h>

namespace qaxutils::posix {

// Calls visit(name) for each entry from where the folder's reading stands ("." and ".."
// included). False when a read failed.
template <typename Visit>
bool VisitFolderEntries(int folder, Visit&& visit) noexcept {
    alignas(dirent64) char entries[2048];
    ssize_t count = 0;
    while ((count = getdents64(folder, entries, sizeof entries)) > 0) {
        for (ssize_t offset = 0; offset < count;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + offset);
            offset += entry->d_reclen;
            visit(static_cast<const char*>(entry->d_name));
        }
    }
    return count == 0;
}

} // namespace qaxutils::posix
