// Handing memory that the tool has freed back to the system, before a step that needs much of
// its own: the allocator keeps freed small blocks for reuse, and a command that drops a whole
// profile's entries would otherwise carry them in its peak to the end.
#pragma once

namespace qaxutils {

void ReturnFreedMemory();

} // namespace qaxutils
