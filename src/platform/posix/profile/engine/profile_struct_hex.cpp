// POSIX: encoding of private-profile struct values.
#include "platform/posix/profile/engine/profile_struct_hex.h"

#include "text/hex_digits.h"

namespace qaxutils::profile_engine {

namespace {

// Writes each byte as a pair of hex digits into a string sized beforehand, and ends it with the
// bytes' sum modulo 256 as the last pair.
char* PutByte(char* at, unsigned char byte) {
    at[0] = kUpperHexDigits[byte >> 4];
    at[1] = kUpperHexDigits[byte & 0x0F];
    return at + 2;
}

} // namespace

std::string EncodeStructHex(const unsigned char* bytes, std::size_t count) {
    std::string text(2 * count + 2, '\0');
    char* at = text.data();
    unsigned char checksum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        at = PutByte(at, bytes[i]);
        checksum = static_cast<unsigned char>(checksum + bytes[i]);
    }
    // Bytes 0xFF and 0x02 sum to 0x101, so the text is "FF0201"; no bytes give "00".
    PutByte(at, checksum);
    return text;
}

} // namespace qaxutils::profile_engine
