// POSIX layer: what process_control.h has set, as the program-start operations read it.
#pragma once

#include "platform/win32.h"

#include <optional>
#include <string>

namespace qaxutils::posix {

// When starts are recorded: records the command line and answers the result to return.
std::optional<UINT> RecordProgramStart(const char* commandLine);
std::optional<std::string> SystemDirectoryOverride();

} // namespace qaxutils::posix
