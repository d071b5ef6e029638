// Control of the POSIX layer: the registry view.
#pragma once

#include <string>
#include <string_view>

namespace qaxutils::control {

// The registry view becomes the keys of this .reg text, in place of QAXUTILS_REGISTRY's file.
// A malformed text is reported on stderr, leaves every key unavailable and gives false.
bool LoadRegistryText(std::string_view regFileBytes);
bool LoadRegistryFile(const std::string& path);
// Back to the file named by QAXUTILS_REGISTRY.
void ClearRegistry();

} // namespace qaxutils::control
