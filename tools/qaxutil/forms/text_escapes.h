// Texts of any bytes shown as printable text: the quoted form of the ini export, also used to
// show names in messages, so that neither breaks lines nor steers the terminal; and bytes as
// hex digits.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qaxutils {

// Whether the bytes are well-formed UTF-8 (the narrow encoding on POSIX).
bool IsValidUtf8(std::string_view text);

// The text in double quotes: \\ \" \t \n \r for those, \xNN for each byte of the other control
// characters (C0, DEL and the two bytes of a C1 one) and for bytes that are not part of
// well-formed UTF-8; everything else as it is.
std::string QuoteText(std::string_view text);
void AppendQuotedText(std::string_view text, std::string* quoted);

// A message as the tool writes it to stderr: its control characters as \xNN, but line feeds and
// tabs. Names in a message come from the command line and the file, and may hold anything; bytes
// outside UTF-8 stay, as a name given on the command line is in the user's own encoding (the
// ANSI code page on Windows), and one read from the file comes quoted.
std::string ShowMessage(std::string_view message);

// Reads a quoted text that starts at line[*at] (a double quote), leaving *at after the closing
// quote. On a problem returns false and says what is wrong in *error.
bool ReadQuotedText(std::string_view line, std::size_t* at, std::string* text, std::string* error);

// Appends a well-formed UTF-8 text as a json string, in quotes: \" \\ \b \t \n \f \r for those,
// \u00XX (lowercase) for the other control characters, DEL and the C1 ones included, which json
// strings may hold as they stand, so that no text steers the terminal; everything else as it is.
void AppendJsonString(std::string_view utf8, std::string* json);

// Bytes as hex digits, two lowercase digits a byte, and back: pairs of digits of either case,
// nothing else (no digits give no bytes). False for anything else.
std::string FormatHexBytes(std::string_view bytes);
void AppendHexBytes(std::string_view bytes, std::string* hex);
bool ParseHexBytes(std::string_view hex, std::string* bytes);

} // namespace qaxutils
