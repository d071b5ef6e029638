// POSIX implementation of MultiByteToWideChar: the narrow encoding (ANSI code page) is UTF-8.
#include "platform/posix/kernel/utf_conversion.h"
#include "platform/win32.h"

#include <algorithm>
#include <cstring>

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH multiByte, int multiByteCount,
                        LPWSTR wide, int wideCount) {
    (void)flags;
    if ((codePage != CP_ACP && codePage != CP_UTF8) || multiByte == nullptr ||
        multiByteCount == 0 || multiByteCount < -1 || wideCount < 0 ||
        (wide == nullptr && wideCount != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // -1: the whole string with its terminator.
    const std::size_t length = multiByteCount == -1 ? std::strlen(multiByte) + 1
                                                    : static_cast<std::size_t>(multiByteCount);
    const std::u16string converted = qaxutils::posix::WidenUtf8({multiByte, length});
    const int needed = static_cast<int>(converted.size());
    if (wideCount == 0) {
        return needed;
    }
    if (needed > wideCount) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(converted.begin(), converted.end(), wide);
    return needed;
}
