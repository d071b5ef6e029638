// The memory of the calling process as the kernel counts it, for checks that bound what an input
// costs.
#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace qaxutils {

// The peak resident size in KiB (VmHWM): since the process began, or since the last reset by
// writing 5 to /proc/self/clear_refs.
inline std::optional<long long> PeakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::stoll(line.substr(6));
        }
    }
    return std::nullopt;
}

// The address space held now, from /proc/self/statm (its first field, in pages).
inline rlim_t AddressSpaceBytes() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

} // namespace qaxutils
