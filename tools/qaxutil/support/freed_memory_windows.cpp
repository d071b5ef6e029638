// Windows: the system heap decommits the free pages of large free blocks of its own accord.
#include "freed_memory.h"

namespace qaxutils {

void ReturnFreedMemory() {}

} // namespace qaxutils
