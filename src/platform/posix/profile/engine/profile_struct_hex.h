// POSIX: the text form of a private-profile struct value: hex digits of the bytes and a checksum.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qaxutils::profile_engine {

// Two upper-case digits a byte, then the low 8 bits of the bytes' sum as two more.
std::string EncodeStructHex(const unsigned char* bytes, std::size_t count);

// Places the count bytes in destination, only when the text holds exactly 2 * count + 2 digits
// (either case) and the checksum matches; otherwise false and destination untouched.
bool DecodeStructHex(std::string_view text, unsigned char* destination, std::size_t count);

} // namespace qaxutils::profile_engine
