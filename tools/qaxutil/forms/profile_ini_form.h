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
// The form in pieces, for a profile written out section by section: the header, then each
// section.
std::string_view IniFormHeader();
void AppendIniSection(const CProfileSection& section, std::string* text);

// A name as the form writes it, and an entry's line with its line feed: the listings show both as
// the export does.
std::string FormatIniName(std::string_view name);
void AppendIniEntry(const CProfileEntry& entry, std::string* text);

// Raises a CCommandFailure "line N: what" on a problem.
CProfileContent ParseIniProfile(std::string_view text);

// Whether the line is a comment ('#' or ';' first after any blanks), which parsing reads past:
// an encrypted profile has no place for clear text, so no comment is kept.
bool IsIniCommentLine(std::string_view line);

} // namespace qaxutils
