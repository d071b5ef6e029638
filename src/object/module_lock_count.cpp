#include "object/module_lock_count.h"

namespace qaxutils {

LONG volatile g_moduleLockCount = 0;

} // namespace qaxutils
