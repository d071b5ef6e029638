// The editor that the user configured for an edit, on either platform.
#pragma once

#include <string>

namespace qaxutils {

// $VISUAL, else $EDITOR, else `fallback` (the platform's own editor); an empty setting counts as
// none.
std::string EditorCommand(const char* fallback);

} // namespace qaxutils
