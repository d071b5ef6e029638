// The registry control over the POSIX layer's registry view.
#include "platform/control/registry_control.h"

#include "platform/posix/registry/registry_overrides.h"

namespace qaxutils::control {

bool LoadRegistryText(std::string_view regFileBytes) {
    return posix::LoadRegistryText(regFileBytes);
}

bool LoadRegistryFile(const std::string& path) {
    return posix::LoadRegistryFile(path);
}

void ClearRegistry() {
    posix::ClearRegistry();
}

std::size_t CountOpenRegistryKeys() {
    return posix::CountOpenRegistryKeys();
}

void RecordRegistryKeyCloses() {
    posix::RecordRegistryKeyCloses();
}

std::vector<std::string> TakeClosedRegistryKeys() {
    return posix::TakeClosedRegistryKeys();
}

} // namespace qaxutils::control
