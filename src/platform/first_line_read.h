// Reading the first line of a small file, on either platform: a regular file, or (on POSIX) a
// pipe or FIFO such as a shell's <(command) or /dev/stdin, whose writer has until the wait ends
// to give the line. Never a device or a folder, never more than the limit, never a wait without
// an end.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace qaxutils {

struct CFirstLineRead {
    std::optional<std::string> m_line; // without its line feed, when it was read
    std::string m_failure;             // else why not: "not a regular file or a pipe", ...
};

// The bytes up to the first line feed, or to the end when there is none; a line that does not
// end within maxBytes is refused. Nothing past the line feed is taken from a pipe or from
// standard input (POSIX), so that the next reader of either finds what follows the line.
CFirstLineRead ReadFirstLine(const std::string& path, std::uint64_t maxBytes,
                             std::chrono::milliseconds wait);

// The same of standard input, a regular file read from where it stands or a pipe.
CFirstLineRead ReadFirstLineOfStandardInput(std::uint64_t maxBytes, std::chrono::milliseconds wait);

} // namespace qaxutils
