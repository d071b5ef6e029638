// POSIX: every call takes a relative name against the working folder, so a name is used as given.
#include "file_operand.h"

namespace qaxutils {

std::string ResolveFileName(std::string& /*name*/) {
    return {};
}

} // namespace qaxutils
