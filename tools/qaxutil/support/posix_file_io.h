// POSIX: the few descriptor calls that the tool's own files share.
#pragma once

#include <cerrno>
#include <string>
#include <string_view>

namespace qaxutils {

// "what: the system's words for error".
std::string WithErrno(const std::string& what, int error = errno);

// Writes every byte, going on after an interrupted write; false, with errno set, on a failure.
bool WriteAll(int descriptor, std::string_view bytes);

} // namespace qaxutils
