// POSIX implementation of IsDBCSLeadByte: the narrow encoding is UTF-8, which has no lead bytes.
#include "platform/win32.h"

// UTF-8 is no double-byte code page: no byte of a multibyte sequence is an ASCII character, so
// a byte-wise search never starts a match inside one.
BOOL IsDBCSLeadByte(BYTE) {
    return FALSE;
}
