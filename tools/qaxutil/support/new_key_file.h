// What making a key file needs of the platform: its cryptographic random source, a new file that
// only its owner may read, and wiping the copies of the secret.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qaxutils {

// Fills the bytes from the system's cryptographic random source; empty, or why not.
std::string TakeRandomBytes(unsigned char* bytes, std::size_t count);

// Writes the text to a new file at path that only its owner may read or change, flushed to the
// disk; never replaces a file that is there, since it may be the only key to its profiles. Empty,
// or why not; a file that could not be filled is removed.
std::string CreateKeyFile(const std::string& path, std::string_view text);

// Overwrites the bytes, in a way that the compiler keeps although they are not read again.
void WipeSecret(void* bytes, std::size_t count);

// The words for a key file that is there already.
std::string DescribeExistingKeyFile(const std::string& path);

} // namespace qaxutils
