// Control of the POSIX layer: the registry view.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qaxutils::control {

// The registry view becomes the keys of this .reg text, in place of QAXUTILS_REGISTRY's file.
// A malformed text is reported on stderr, leaves every key unavailable and gives false.
bool LoadRegistryText(std::string_view regFileBytes);
bool LoadRegistryFile(const std::string& path);
// Back to the file named by QAXUTILS_REGISTRY; closed keys are no longer recorded.
void ClearRegistry();

// The keys that RegOpenKeyExA opened and RegCloseKey has not closed yet.
std::size_t CountOpenRegistryKeys();
// From now on RegCloseKey records the path of each key it closes (in lower case, from the root
// key's name on).
void RecordRegistryKeyCloses();
// The paths recorded since the last call, in the order the keys were closed.
std::vector<std::string> TakeClosedRegistryKeys();

} // namespace qaxutils::control
