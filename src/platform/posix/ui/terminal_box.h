// POSIX layer: the message box drawn on the controlling terminal and answered there.
#pragma once

#include "platform/posix/ui/box_layout.h"

#include <optional>
#include <string>

namespace qaxutils::posix {

// The box as text: caption, icon, text, the buttons with the default one in brackets, and the
// prompt. The caller's texts are escaped: none of their bytes may steer the terminal.
std::string DrawBox(const char* text, const char* caption, const CBoxLayout& layout);

struct CTerminalAnswer {
    // The button (0 when input ended without an answer); nullopt when the box was not shown.
    std::optional<int> m_id;
    std::string m_reason;
};

// Asks only a process in its terminal's foreground process group: a background job that read
// the terminal would be stopped (SIGTTIN) until someone brought it to the foreground.
CTerminalAnswer AskOnTerminal(const char* text, const char* caption, const CBoxLayout& layout);

} // namespace qaxutils::posix
