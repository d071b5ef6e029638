// The editor's setting read from the environment.
#include "editor_command.h"

#include <cstdlib>

namespace qaxutils {

std::string EditorCommand(const char* fallback) {
    for (const char* name : {"VISUAL", "EDITOR"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            return value;
        }
    }
    return fallback;
}

} // namespace qaxutils
