// Status values as the tool reports them: "0x80070002 (ERROR_FILE_NOT_FOUND)".
#pragma once

#include "platform/win32.h"

#include <string>
#include <string_view>

namespace qaxutils {

// The status in hex, with its name when it has a known one.
std::string DescribeStatus(HRESULT status);

// A failure status fails the subcommand as "COMMAND: STATUS".
void CheckCommandStatus(std::string_view command, HRESULT status);

} // namespace qaxutils
