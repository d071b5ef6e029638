// The one seam through which tests and tools steer the POSIX layer: message-box answers,
// recorded program starts, the registry, the system directory, version and session facts,
// and injected file-system faults. Production code never calls it.
#pragma once

#include "platform/control/message_box_control.h"
#include "platform/control/process_control.h"
#include "platform/control/profile_control.h"
#include "platform/control/registry_control.h"
#include "platform/control/system_control.h"
