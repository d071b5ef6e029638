// POSIX: which file a profile write replaces, and whether this writer may replace it.
#pragma once

#include <optional>
#include <string>
#include <sys/stat.h>

namespace qaxutils::profile_engine {

// The folder of a path ("." for a bare name) and the name in it.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// The file a write must replace: a symbolic link is followed to its target, also a dangling one,
// so that the write creates the target and the link stays whole. Gives 0, or ELOOP for a chain of
// more than 40 links, EACCES for a link that the kernel's protection of sticky, world-writable
// folders would not follow either (another user's link there), or the errno of reading a link.
// found, when given, gets the status of the target when it exists (else it stays as it was).
int ResolveProfileWriteTarget(const std::string& path, std::string& target,
                              std::optional<struct stat>* found = nullptr);

// The target as the write finds it: its status, or nothing when it does not exist yet.
struct CProfileWriteTarget {
    std::optional<struct stat> m_existing;
};

// Gives 0 when this writer may replace the target, else the errno of the refusal:
// - EISDIR for a folder, EINVAL for anything else that is not a regular file;
// - EMLINK for a file with several hard links, which a replacement would split;
// - EACCES for a read-only file (no write permission for anyone: refused even for root, as
//   Windows refuses a file with its read-only attribute), for a file this writer may not write,
//   and for another user's file unless the writer is root: the replacement would change its owner.
// found: the target's status just taken (by ResolveProfileWriteTarget), or nothing to take it here.
int CheckProfileWriteTarget(const std::string& path, CProfileWriteTarget& target,
                            const std::optional<struct stat>& found = std::nullopt);
// The same for the file of that name in an open folder: fewer steps through the path.
int CheckProfileWriteTarget(int folder, const std::string& name, CProfileWriteTarget& target);

} // namespace qaxutils::profile_engine
