// POSIX (Linux): the tree removed by openat, the folder's entries and unlinkat.
#include "descriptor_tree_removal.h"

#include "platform/posix/kernel/folder_entries.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace qaxutils {

namespace {

// Deeper than any editor's backup folders; a bound keeps the stack of a signal handler small.
constexpr int kDeepestLevel = 16;

bool IsDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool RemoveLevel(int parent, const char* name, int level) noexcept {
    if (unlinkat(parent, name, 0) == 0 || errno == ENOENT) {
        return true;
    }
    if (errno != EISDIR || level == kDeepestLevel) {
        return false;
    }
    const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        return false;
    }
    bool emptied = true;
    // Removing entries while the folder is read may hide others from that reading: read it
    // again until a reading removes nothing.
    for (bool removed = true; removed;) {
        removed = false;
        emptied = true;
        lseek(folder, 0, SEEK_SET);
        posix::VisitFolderEntries(folder, [&](const char* entry) {
            if (IsDotEntry(entry)) {
                return;
            }
            if (RemoveLevel(folder, entry, level + 1)) {
                removed = true;
            } else {
                emptied = false;
            }
        });
    }
    close(folder);
    return emptied && unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

} // namespace

bool RemoveTreeAt(int parent, const char* name) noexcept {
    return RemoveLevel(parent, name, 0);
}

} // namespace qaxutils
