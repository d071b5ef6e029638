// POSIX layer: the responder that answers message boxes in place of the terminal, when one is
// installed (through the control).
#pragma once

#include "platform/win32.h"

#include <functional>

namespace qaxutils::posix {

// Sees each box as MessageBoxA got it and returns the chosen button (IDYES, IDOK, ..., or 0).
using MessageBoxResponder =
    std::function<int(HWND owner, const char* text, const char* caption, UINT style)>;

// An empty responder removes it.
void InstallMessageBoxResponder(MessageBoxResponder responder);
// Empty when none is installed.
MessageBoxResponder InstalledMessageBoxResponder();

} // namespace qaxutils::posix
