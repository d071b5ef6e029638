// POSIX implementation of kernel32 lstrcmpA and lstrlenA over the narrow (UTF-8) encoding.
#include "platform/win32.h"

#include <cstring>

int lstrcmpA(LPCSTR first, LPCSTR second) {
    // A null string sorts before every other, as on Windows.
    if (first == nullptr || second == nullptr) {
        return (first != nullptr) - (second != nullptr);
    }
    const int order = std::strcmp(first, second);
    return (order > 0) - (order < 0);
}

int lstrlenA(LPCSTR text) {
    return text == nullptr ? 0 : static_cast<int>(std::strlen(text));
}
