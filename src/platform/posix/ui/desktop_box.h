// POSIX layer: the message box as a dialog on the desktop, shown by a dialog program.
#pragma once

#include "platform/posix/ui/dialog_programs.h"

#include <optional>
#include <string>

namespace qaxutils::posix {

struct CDesktopAnswer {
    // The button, or the box's safe answer when the dialog ended without a choice; nullopt when
    // no dialog could be shown.
    std::optional<int> m_id;
    // Why no dialog was shown.
    std::string m_reason;
};

// `program` is a dialog program's name or path, or empty for the first of zenity, yad and kdialog
// on PATH. Each is asked for its version first, on the display: one that cannot start or cannot
// open the display is passed over for the next.
CDesktopAnswer AskOnDesktop(const CBoxRequest& request, const std::string& program);

} // namespace qaxutils::posix
