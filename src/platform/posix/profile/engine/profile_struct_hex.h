// POSIX: writing the text form of a private-profile struct value (text/struct_hex.h reads it).
#pragma once

#include <cstddef>
#include <string>

namespace qaxutils::profile_engine {

// Two upper-case digits a byte, then the low 8 bits of the bytes' sum as two more.
std::string EncodeStructHex(const unsigned char* bytes, std::size_t count);

} // namespace qaxutils::profile_engine
