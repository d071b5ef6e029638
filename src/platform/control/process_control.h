// Control of the POSIX layer: program starts (WinExec) and the system directory.
#pragma once

#include "platform/win32.h"

#include <optional>
#include <string>
#include <vector>

namespace qaxutils::control {

// From now on WinExec starts nothing: it records each command line and returns `result`.
void RecordProgramStarts(UINT result = 33);
// WinExec starts programs again; the record is dropped.
void StopRecordingProgramStarts();
// The command lines recorded since RecordProgramStarts, oldest first.
std::vector<std::string> RecordedCommandLines();

// GetSystemDirectoryA answers `folder` instead of its setting; nullopt goes back to the setting.
void SetSystemDirectory(std::optional<std::string> folder);

} // namespace qaxutils::control
