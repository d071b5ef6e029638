// Whether the user is an administrator: on NT, whether the process token lists the built-in
// Administrators group; systems that are not NT have no such notion and answer yes.
#pragma once

#include "platforminfo/platform_record.h"

namespace qaxutils {

bool IsAdministratorUser(const CPlatformRecord& record);

} // namespace qaxutils
