// POSIX (glibc): the free pages of the heap given back, also those between blocks still in use.
#include "freed_memory.h"

#include <malloc.h>

namespace qaxutils {

void ReturnFreedMemory() {
    malloc_trim(0);
}

} // namespace qaxutils
