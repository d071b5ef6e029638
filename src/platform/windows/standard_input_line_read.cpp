// Windows: the first line of standard input, kept apart from the reads by path so that the DLL,
// which reads no standard input, imports nothing for it.
#include "handle_line_read.h"

namespace qaxutils {

CFirstLineRead ReadFirstLineOfStandardInput(std::uint64_t maxBytes,
                                            std::chrono::milliseconds wait) {
    return ReadHandleLine(GetStdHandle(STD_INPUT_HANDLE), maxBytes, wait);
}

} // namespace qaxutils
