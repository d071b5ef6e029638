// Windows: why a write of a profile was refused, by the system's last error.
#include "profile_command_support.h"
#include "status/status_form.h"
#include "status_text.h"

namespace qaxutils {

std::string DescribeWriteRefusal(const std::string& /*file*/) {
    return "the status " + DescribeStatus(StatusFromWin32Error(static_cast<LONG>(GetLastError())));
}

} // namespace qaxutils
