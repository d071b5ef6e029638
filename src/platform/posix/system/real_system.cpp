// POSIX implementation of the real-system facts: process credentials and the SSH environment.
#include "platform/posix/system/real_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <grp.h>
#include <unistd.h>

namespace qaxutils::posix {
namespace {
// Derives two facts from the live process: the SIDs of its token groups and the protocol of its
// session. Administrator rights follow from the effective user, or else from the numeric ids of
// the groups named here, looked for among the process's own ids. The protocol comes from
// environment variables alone. Nothing is cached.
constexpr const char* kAdministratorGroupNames[] = {"sudo", "wheel", "admin"};

std::vector<gid_t> ReadProcessGroupIds() {
    std::vector<gid_t> groups;
    const int count = getgroups(0, nullptr);
    if (count > 0) {
        groups.resize(static_cast<std::size_t>(count));
        // The count can change between the two calls, so the list takes the size the second one
        // reports; max turns its -1 on failure into an empty list.
        groups.resize(static_cast<std::size_t>(std::max(0, getgroups(count, groups.data()))));
    }
    // POSIX leaves open whether getgroups includes the effective group; a duplicate does not
    // disturb the search.
    groups.push_back(getegid());
    return groups;
}

bool FindGroupId(const char* name, gid_t* id) {
    std::vector<char> buffer(1024);
    group entry{};
    group* found = nullptr;
    int error = 0;
    // ERANGE means the entry's strings did not fit, so the buffer doubles: 1024, 2048, 4096.
    while ((error = getgrnam_r(name, &entry, buffer.data(), buffer.size(), &found)) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    // For an unknown group the call can return 0 and leave found null.
    if (error != 0 || found == nullptr) {
        return false;
    }
    *id = found->gr_gid;
    return true;
}

bool IsAdministratorAccount() {
    if (geteuid() == 0) {
        return true;
    }
    const std::vector<gid_t> groups = ReadProcessGroupIds();
    return std::any_of(std::begin(kAdministratorGroupNames), std::end(kAdministratorGroupNames),
                       [&groups](const char* name) {
                           gid_t id = 0;
                           return FindGroupId(name, &id) &&
                                  std::find(groups.begin(), groups.end(), id) != groups.end();
                       });
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}
} // namespace

std::vector<CTokenGroup> ReadProcessTokenGroups() {
    std::vector<CTokenGroup> groups = {{"S-1-1-0"}, {"S-1-5-32-545"}};
    if (IsAdministratorAccount()) {
        groups.push_back({"S-1-5-32-544"});
    }
    return groups;
}

USHORT ReadSessionProtocol() {
    const bool isRemote = IsSet("SSH_CONNECTION") || IsSet("SSH_CLIENT") || IsSet("SSH_TTY");
    return isRemote ? WTS_PROTOCOL_TYPE_RDP : WTS_PROTOCOL_TYPE_CONSOLE;
}

} // namespace qaxutils::posix
