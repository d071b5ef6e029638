// POSIX layer: the message-box responder that message_box_control.h has installed.
#pragma once

#include "platform/control/message_box_control.h"

namespace qaxutils::posix {

// Empty when none is installed.
control::MessageBoxResponder InstalledMessageBoxResponder();

} // namespace qaxutils::posix
