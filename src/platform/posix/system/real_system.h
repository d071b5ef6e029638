// POSIX: the facts that the real system answers (the process's groups, whether the session is
// remote), read at the moment they are asked for.
#pragma once

#include "platform/posix/system/system_facts.h"

#include <vector>

namespace qaxutils::posix {

// Everyone and Users for every process, and Administrators (S-1-5-32-544) for root and for
// members of the sudo, wheel or admin group.
std::vector<CTokenGroup> ReadProcessTokenGroups();

// WTS_PROTOCOL_TYPE_RDP when the process runs under SSH (SSH_CONNECTION, SSH_CLIENT or SSH_TTY
// set), else WTS_PROTOCOL_TYPE_CONSOLE.
USHORT ReadSessionProtocol();

} // namespace qaxutils::posix
