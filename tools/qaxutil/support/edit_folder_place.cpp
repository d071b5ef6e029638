// POSIX (Linux): the parent's checks by fstat, the process's mark from /proc, leftovers by
// descriptor.
#include "edit_folder_place.h"

#include "command_failure.h"
#include "descriptor_tree_removal.h"
#include "posix_file_io.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace qaxutils {

namespace {

// Finds a parent folder fit for clear text, names private folders in it, and clears those whose
// process has ended. The name ties the steps together: prefix, process id, start time and a random
// part, as in qaxutil-edit-4211.98765-k3x9q0a7m2zc. MarkOf writes the middle part and IsOwnerGone
// parses it back, so the two must change together. The kept prefix differs so that the sweep
// passes such folders by.
constexpr char kPrefix[] = "qaxutil-edit-";
constexpr char kKeptPrefix[] = "qaxutil-kept-";

// Why the folder held by `fd` will not do, or empty when only this user or root controls it.
std::string FindParentFault(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        return WithErrno("cannot look at it");
    }
    const bool ownedByUs = status.st_uid == geteuid() || status.st_uid == 0;
    const bool othersWrite = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    // Sticky counts only with root as owner: root's folder of mode 1777 passes, while the same
    // mode on this user's own folder is refused, as is root's 0777.
    const bool rootSticky = status.st_uid == 0 && (status.st_mode & S_ISVTX) != 0;
    if (!ownedByUs) {
        return "it belongs to another user (" + std::to_string(status.st_uid) + ")";
    }
    if (othersWrite && !rootSticky) {
        return "others than its owner may write it";
    }
    // AT_EACCESS asks for the effective user, the same one that the ownership test above compares.
    if (faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        return "this user may not make a folder in it";
    }
    return {};
}

// The process's start time in clock ticks since boot, which tells it from a later process of
// the same id; 0 when it is not known.
unsigned long long StartTimeOf(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return 0;
    }
    // The name in parentheses may hold blanks: the fields count from its closing one.
    std::istringstream fields(line.substr(std::min(line.rfind(')') + 1, line.size())));
    std::string field;
    unsigned long long start = 0;
    // The first field after the name is number 3, so the twentieth pass reads field 22, the start
    // time. A line that ends sooner leaves start at 0.
    for (int number = 3; number <= 22 && fields >> field; ++number) {
        if (number == 22) {
            start = std::strtoull(field.c_str(), nullptr, 10);
        }
    }
    return start;
}

std::string MarkOf(pid_t process) {
    return std::to_string(process) + "." + std::to_string(StartTimeOf(process));
}

// Whether the process that the folder's name marks is gone.
bool IsOwnerGone(const std::string& name) {
    unsigned long pid = 0;
    unsigned long long start = 0;
    // The name must already be known to begin with kPrefix, since the pointer steps past it
    // unchecked. A name without a readable mark counts as not gone, so its folder stays; id 0 is
    // refused because kill would take it for the caller's own process group.
    if (std::sscanf(name.c_str() + sizeof kPrefix - 1, "%lu.%llu-", &pid, &start) != 2 ||
        pid == 0) {
        return false;
    }
    const auto process = static_cast<pid_t>(pid);
    // Signal 0 only tests for the process. Any error but ESRCH, such as EPERM for another user's
    // process, does not show that it is gone.
    if (kill(process, 0) != 0 && errno == ESRCH) {
        return true;
    }
    // The id may have been reused: a mark of 4211.98765 against a running 4211 that started at
    // tick 120000 means the owner is gone. A mark with start 0 cannot tell the two apart and
    // counts as still owned.
    return start != 0 && StartTimeOf(process) != start;
}

} // namespace

CEditFolderParent ChooseEditFolderParent() {
    std::vector<std::pair<std::string, std::string>> candidates;
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(name);
        // A relative value is skipped without a word in the warning, just like an unset one.
        if (value != nullptr && value[0] == '/') {
            candidates.emplace_back(std::string("$") + name, value);
        }
    }
    candidates.emplace_back("/tmp", "/tmp");
    std::string passedOver;
    for (const auto& [setting, path] : candidates) {
        CEditFolderParent parent{
            posix::CFileDescriptor(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), path};
        // The checks look at the opened descriptor, not the path, so they hold for the very folder
        // that is returned even if the path is later made to name another.
        const std::string fault = parent.m_folder.IsOpen() ? FindParentFault(parent.m_folder.Get())
                                                           : WithErrno("cannot open it");
        if (fault.empty()) {
            if (!passedOver.empty()) {
                ReportWarning(passedOver + "; the edit's private folder goes in " + path);
            }
            return parent;
        }
        passedOver += (passedOver.empty() ? "" : "; ") + setting +
                      (setting == path ? "" : " (" + path + ")") + " will not hold it: " + fault;
    }
    Fail("no folder that only you or root control for the edit's clear text: " + passedOver);
}

std::string NewEditFolderName() {
    std::random_device random;
    constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = kPrefix + MarkOf(getpid()) + "-";
    for (int character = 0; character < 12; ++character) {
        // The size less one leaves out the terminating zero, so the index runs from 0 to 35.
        name += kDigits[random() % (sizeof kDigits - 1)];
    }
    return name;
}

void RemoveEditLeftovers(const CEditFolderParent& parent) {
    // Opened anew rather than duplicated, so the listing has its own read position. Once fdopendir
    // succeeds the stream owns this descriptor and closedir closes it; the parent's stays open.
    const int listing = openat(parent.m_folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = listing >= 0 ? fdopendir(listing) : nullptr;
    if (folder == nullptr) {
        if (listing >= 0) {
            close(listing);
        }
        return;
    }
    // Names are gathered first and removed after the listing is closed, so that removals cannot
    // disturb readdir.
    std::vector<std::string> gone;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        struct stat status {};
        // Only this user's folders: another's are not ours to judge.
        if (name.starts_with(kPrefix) &&
            fstatat(parent.m_folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(status.st_mode) && status.st_uid == geteuid() && IsOwnerGone(name)) {
            gone.push_back(name);
        }
    }
    closedir(folder);
    for (const std::string& name : gone) {
        if (RemoveTreeAt(parent.m_folder.Get(), name.c_str())) {
            ReportNote("removed " + parent.m_path + "/" + name +
                       ", the clear text of an edit that was ended before it could clean up");
        }
    }
}

std::string KeptEditFolderName(const std::string& name) {
    // The name must begin with kPrefix: only its length is cut off, and the mark and random part
    // carry over.
    return kKeptPrefix + name.substr(sizeof kPrefix - 1);
}

} // namespace qaxutils
