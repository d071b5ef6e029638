// The form that git's textconv shows of a profile file: every entry that reads under the key in
// the ini form, then every other line of the file as it stands, marked, so that a diff shows
// every change of every file it is given, also of a plain INI file or of lines under another
// key.
//
//   [Uninstall]
//   text Caption = "Remove now?"
//
//   # Lines that are not entries readable under the key, as the file holds them:
//   #| [Plain]
//   #| name=value
#pragma once

#include "entry_line_marks.h"

#include <functional>
#include <string_view>

namespace qaxutils {

// The part after the ini form of the entries read: the file's other lines, marked, in pieces
// through `write`; nothing when every line stands for an entry read. fileText: the file's bytes,
// the text that the marks are places in where they have one.
void WriteTextconvOtherLines(CEntryLineMarks& marks, std::string_view fileText,
                             const std::function<void(std::string_view)>& write);

} // namespace qaxutils
