// Windows: FormatMessage's text for the error, with its number.
#include "windows_error_text.h"

namespace qaxutils {

std::string WithWindowsError(const std::string& what, DWORD error) {
    char message[512] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, message, sizeof message, nullptr);
    // The system's message ends in a line end and a full stop, which the tool's lines do not.
    while (length > 0 && (message[length - 1] == '\n' || message[length - 1] == '\r' ||
                          message[length - 1] == '.' || message[length - 1] == ' ')) {
        --length;
    }
    const std::string number = "Windows error " + std::to_string(error);
    return what + ": " + (length > 0 ? std::string(message, length) + " (" + number + ")" : number);
}

} // namespace qaxutils
