// POSIX: encoding and checked decoding of private-profile struct values.
#include "platform/posix/profile/engine/profile_struct_hex.h"

#include "text/hex_digits.h"

namespace qaxutils::profile_engine {

namespace {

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
    PutByte(at, checksum);
    return text;
}

bool DecodeStructHex(std::string_view text, unsigned char* destination, std::size_t count) {
    if (count > (text.size() / 2) || text.size() != 2 * count + 2) {
        return false;
    }
    // Checked whole first, so that a value that fails leaves the destination as it was.
    unsigned sum = 0;
    int failed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int value = HexPairValue(text[2 * i], text[2 * i + 1]);
        failed |= value;
        sum += static_cast<unsigned>(value);
    }
    const int checksum = HexPairValue(text[2 * count], text[2 * count + 1]);
    if ((failed | checksum) < 0 || (sum & 0xFFu) != static_cast<unsigned>(checksum)) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        destination[i] = static_cast<unsigned char>(HexPairValue(text[2 * i], text[2 * i + 1]));
    }
    return true;
}

} // namespace qaxutils::profile_engine
