// Control of the POSIX layer: message boxes answered by the caller instead of the terminal.
#pragma once

#include "platform/posix/ui/message_box_overrides.h"

namespace qaxutils::control {

// Sees each box as MessageBoxA got it and returns the chosen button (IDYES, IDOK, ..., or 0).
using posix::MessageBoxResponder;

// From now on every MessageBoxA goes to the responder and nothing is drawn.
void SetMessageBoxResponder(MessageBoxResponder responder);
void ClearMessageBoxResponder();

} // namespace qaxutils::control
