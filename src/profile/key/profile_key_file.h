// Key files and key lines: where the rules for a key text given as a line live, for the module's
// setting (QAXUTILS_PROFILE_KEY_FILE) and the tool's --key-file and --key-command alike.
#pragma once

#include "platform/first_line_read.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace qaxutils {

// A key text is 32 to 64 hexadecimal digits (128 to 256 bits) and nothing else; its line must
// end within this many bytes.
constexpr std::size_t kShortestKeyText = 32;
constexpr std::size_t kLongestKeyText = 64;
constexpr std::uint64_t kMaxKeyLineBytes = 4096;
// How long a pipe's writer or a key command may take: long enough to ask for a passphrase.
constexpr std::chrono::seconds kKeyWait{30};

struct CKeyTextRead {
    std::optional<std::string> m_keyText; // when it was read; a secret
    std::string m_failure;                // else why not, naming the origin, never the text
};

// The key text of the first line of text (the rest is not looked at): a CR before its line feed
// is dropped; a line that is empty, longer than kMaxKeyLineBytes, has a blank at either end or
// is no key text is refused by what is wrong.
// origin says where the text came from ("the key file k.txt") in the failure.
CKeyTextRead TakeKeyLine(std::string text, const std::string& origin);

// The key text of a key file: a regular file or a pipe (POSIX), its first line read as
// TakeKeyLine does.
CKeyTextRead ReadKeyFile(const std::string& path, std::chrono::milliseconds wait = kKeyWait);

// The key text of a first line read from origin, or why there is none.
CKeyTextRead TakeReadKeyLine(CFirstLineRead read, const std::string& origin);

// The key text of standard input's first line, read as ReadKeyFile reads a pipe's. Apart from
// the key file's read (standard_input_key.cpp), which the module links alone.
CKeyTextRead ReadStandardInputKey(std::chrono::milliseconds wait);

} // namespace qaxutils
