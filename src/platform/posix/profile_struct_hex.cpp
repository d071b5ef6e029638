// POSIX: encoding and checked decoding of private-profile struct values.
#include "platform/posix/profile_struct_hex.h"

namespace qaxutils::posix {

namespace {

// Turns bytes into hex text that ends in a checksum byte, and back. Both directions sum the bytes
// modulo 256, and a text decodes only when its length, its digits and its sum all agree. Encoding
// writes capital digits, while decoding takes either case.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

void AppendByte(std::string& text, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0F]);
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
    // The bytes 01 and FF sum to 0x100, of which only the low byte is kept: the text is 01FF00.
    AppendByte(text, checksum);
    return text;
}

std::optional<std::vector<unsigned char>> DecodeStructHex(std::string_view text,
                                                          std::size_t count) {
    // The first test keeps 2 * count + 2 from wrapping round for a huge count, which could then
    // match a short text.
    if (count > (text.size() / 2) || text.size() != 2 * count + 2) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(count + 1);
    // Runs up to and including count: the last pair is the checksum, dropped again before the
    // return.
    for (std::size_t i = 0; i <= count; ++i) {
        const int high = DigitValue(text[2 * i]);
        const int low = DigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes[i] = static_cast<unsigned char>(high << 4 | low);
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

} // namespace qaxutils::posix
