// POSIX layer: what the control has set for the program-start operations (recorded starts in
// place of real ones, a system directory in place of the setting).
#pragma once

#include "platform/win32.h"

#include <optional>
#include <string>
#include <vector>

namespace qaxutils::posix {

// From now on starts are recorded with this result instead of being made; nullopt starts
// programs again. Either way the record starts empty.
void SetRecordedStartResult(std::optional<UINT> result);
// The command lines recorded since recording began, oldest first.
std::vector<std::string> RecordedStarts();
// When starts are recorded: records the command line and answers the result to return.
std::optional<UINT> RecordProgramStart(const char* commandLine);

void SetSystemDirectoryOverride(std::optional<std::string> folder);
std::optional<std::string> SystemDirectoryOverride();

} // namespace qaxutils::posix
