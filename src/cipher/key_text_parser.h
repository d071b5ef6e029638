// Reading a key given as hexadecimal text.
#pragma once

#include "cipher/key_bytes.h"
#include "platform/win32.h"

namespace qaxutils {

// Reads a key of bitCount bits (128 to 256) from text. The first ceil(bitCount / 4) characters
// must all be hexadecimal digits of either case; later characters are ignored. Digit pair k gives
// key byte k, high nibble first, and the key is extended with zero bits to 128, 192 or 256 bits.
// An empty text is not parsed and gives the all-zero key of that size. Fails, leaving out as it
// was, for a null text, a bit count out of range, or a non-digit (the terminator included) among
// the characters read.
bool ParseKeyText(LPCSTR text, LONG bitCount, CKeyBytes& out);

} // namespace qaxutils
