// POSIX layer: whether a graphical display is there and answers, found without linking any
// display library: the X server's or Wayland compositor's socket is connected to directly.
#pragma once

#include <chrono>
#include <string>

namespace qaxutils::posix {

struct CDisplayProbe {
    bool m_answers = false;
    // Why not, for the line that says the box was not shown.
    std::string m_reason;
};

// DISPLAY first (an X server, also XWayland, which every dialog program can use), then
// WAYLAND_DISPLAY. An X server answers when it replies to a connection set-up (whether it lets
// us in does not matter: the dialog program brings its own credentials) before `end`, so a stale
// DISPLAY or a hung server never holds up the box.
CDisplayProbe ProbeDisplay(std::chrono::steady_clock::time_point end);

} // namespace qaxutils::posix
