// Control of the POSIX layer: the registry view, in place of QAXUTILS_REGISTRY's file, and the
// record of open and closed keys. The layer's own operations, as the control hands them on.
#pragma once

#include "platform/posix/registry/registry_overrides.h"

namespace qaxutils::control {

using posix::ClearRegistry;
using posix::CountOpenRegistryKeys;
using posix::LoadRegistryFile;
using posix::LoadRegistryText;
using posix::RecordRegistryKeyCloses;
using posix::TakeClosedRegistryKeys;

} // namespace qaxutils::control
