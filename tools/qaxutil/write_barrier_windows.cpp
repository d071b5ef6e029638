// Windows: the system's last error says why a write was refused; nothing more is looked up.
#include "profile_command_support.h"

namespace qaxutils {

std::string FindWriteBarrier(const std::string& /*file*/) {
    return {};
}

} // namespace qaxutils
