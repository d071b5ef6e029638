#include "object/module_lock_count.h"

LONG volatile g_moduleLockCount = 0;
