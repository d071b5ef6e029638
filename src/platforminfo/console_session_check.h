// Whether the process runs in the local, active console session. Only an NT system with Terminal
// Services can say otherwise; every other system answers yes.
#pragma once

#include "platforminfo/platform_record.h"

namespace qaxutils {

bool IsLocalActiveSession(const CPlatformRecord& record);

} // namespace qaxutils
