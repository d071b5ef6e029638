// Reading a whole regular file of bounded size, on either platform: never a device, a pipe or a
// folder, never waiting for a writer, and never more than the limit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qaxutils {

struct CWholeFileRead {
    std::optional<std::string> m_bytes; // the file's bytes, when it was read
    std::string m_failure;              // else why not: "not a regular file", ...
};

CWholeFileRead ReadWholeRegularFile(const std::string& path, std::uint64_t maxBytes);

} // namespace qaxutils
