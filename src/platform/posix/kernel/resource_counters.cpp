// POSIX: the layer's resource counters.
#include "platform/posix/kernel/resource_counters.h"

namespace qaxutils::posix {

SystemCounters& Counters() noexcept {
    static SystemCounters counters;
    return counters;
}

} // namespace qaxutils::posix
