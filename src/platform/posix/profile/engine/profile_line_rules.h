// POSIX: which names and values a private-profile write takes as they stand. Text that would
// change the file's lines, or a key that would read back as another key, is refused rather than
// written into a file that parses differently.
#pragma once

#include <string_view>

namespace qaxutils::profile_engine {

// No line break (and no zero byte, which no narrow text of the platform's calls holds).
bool IsWritableText(std::string_view text);

// A key name of a line: writable text without "=".
bool IsWritableKeyName(std::string_view key);

// A key line that starts like a comment or a section header would not read back as that key
// ("[x" with a "]" anywhere on its line would even start a new section).
bool StartsLikeKey(std::string_view key);

} // namespace qaxutils::profile_engine
