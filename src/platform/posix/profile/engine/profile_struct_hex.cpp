// POSIX: encoding and checked decoding of private-profile struct values.
#include "platform/posix/profile/engine/profile_struct_hex.h"

#include "text/hex_digits.h"

namespace qaxutils::profile_engine {

namespace {

void AppendByte(std::string& text, unsigned char byte) {
    text.push_back(kUpperHexDigits[byte >> 4]);
    text.push_back(kUpperHexDigits[byte & 0x0F]);
}

} // namespace

std::string EncodeStructHex(const unsigned char* bytes, std::size_t count) {
    std::string text;
    text.reserve(2 * count + 2);
    unsigned char checksum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        AppendByte(text, bytes[i]);
        checksum = static_cast<unsigned char>(checksum + bytes[i]);
    }
    AppendByte(text, checksum);
    return text;
}

std::optional<std::vector<unsigned char>> DecodeStructHex(std::string_view text,
                                                          std::size_t count) {
    if (count > (text.size() / 2) || text.size() != 2 * count + 2) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(count + 1);
    for (std::size_t i = 0; i <= count; ++i) {
        const int value = HexPairValue(text[2 * i], text[2 * i + 1]);
        if (value < 0) {
            return std::nullopt;
        }
        bytes[i] = static_cast<unsigned char>(value);
    }
    unsigned char checksum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        checksum = static_cast<unsigned char>(checksum + bytes[i]);
    }
    if (checksum != bytes[count]) {
        return std::nullopt;
    }
    bytes.pop_back();
    return bytes;
}

} // namespace qaxutils::profile_engine
