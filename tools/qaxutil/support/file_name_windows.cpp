// Windows: a name becomes its full path against the working folder (and drive), as the file calls
// read it, before the private-profile calls could look for it in the Windows folder instead.
#include "file_operand.h"

#include <windows.h>

namespace qaxutils {

std::string ResolveFileName(std::string& name) {
    if (name.empty()) {
        return "an empty name names no file";
    }
    DWORD size = MAX_PATH;
    for (;;) {
        std::string full(size, '\0');
        const DWORD got = GetFullPathNameA(name.c_str(), size, full.data(), nullptr);
        if (got == 0) {
            return "'" + name + "' names no file (Windows error " + std::to_string(GetLastError()) +
                   ")";
        }
        // A path that did not fit gives the size it needs, its terminator counted.
        if (got < size) {
            full.resize(got);
            name = std::move(full);
            return {};
        }
        size = got;
    }
}

} // namespace qaxutils
