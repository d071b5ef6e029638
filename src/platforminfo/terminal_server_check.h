// Whether Terminal Services are present, by the test that suits the running version.
#pragma once

namespace qaxutils {

bool IsTerminalServerInstalled();

} // namespace qaxutils
