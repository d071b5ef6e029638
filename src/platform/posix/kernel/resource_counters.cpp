// POSIX: the layer's resource counters.
#include "platform/posix/kernel/resource_counters.h"

namespace qaxutils::posix {

CSystemCounters& Counters() noexcept {
    static CSystemCounters counters;
    return counters;
}

} // namespace qaxutils::posix
