// The ini form of a whole profile: plain text that a person reads and edits, and that import
// reads back to the same entries, byte for byte.
//
//   [Uninstall]
//   text Caption = "Remove now?"
//   integer Count = -5
//   bytes Blob = 00ff10ab
//
// A name stands bare when it is printable and cannot be mistaken for syntax, else quoted like a
// text. Texts are always quoted; bytes are hex digits (blanks between pairs allowed).
#pragma once

#include "profile_content.h"

#include <string>
#include <string_view>

namespace qaxutils {

std::string FormatIniProfile(const CProfileContent& content);

// Raises a CCommandFailure "line N: what" on a problem.
CProfileContent ParseIniProfile(std::string_view text);

} // namespace qaxutils
