// Control of the POSIX layer: message boxes answered by the caller instead of the terminal.
#pragma once

#include "platform/win32.h"

#include <functional>

namespace qaxutils::control {

// Sees each box as MessageBoxA got it and returns the chosen button (IDYES, IDOK, ..., or 0).
using MessageBoxResponder =
    std::function<int(HWND owner, const char* text, const char* caption, UINT style)>;

// From now on every MessageBoxA goes to the responder and nothing is drawn.
void SetMessageBoxResponder(MessageBoxResponder responder);
void ClearMessageBoxResponder();

} // namespace qaxutils::control
