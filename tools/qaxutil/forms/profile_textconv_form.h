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

#include "whole_profile_reading.h"

#include <string>
#include <string_view>

namespace qaxutils {

// fileText: the file's bytes, as read.
std::string FormatTextconvProfile(const CWholeProfile& read, std::string_view fileText);

} // namespace qaxutils
