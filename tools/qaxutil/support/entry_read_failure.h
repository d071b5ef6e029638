// Why a profile command found nothing: the first cause that holds, each in its own words (no such
// file, a file that cannot be read, no line under this key with exit 3, no such section, an entry
// of the other kind or size, lines that do not read, no such entry).
#pragma once

#include "profile/encrypted_profile.h"

#include <string>

namespace qaxutils {

// Why a section gave no entries. what names what was looked for ("entries in section 'S' of
// p.ini" when empty); note ends the message.
[[noreturn]] void FailNothingInSection(CEncryptedProfile& profile, const std::string& file,
                                       const std::string& section, const std::string& what = "",
                                       const std::string& note = "");

// Why the entry that a command looked for (an integer, else a text or bytes entry, of wantedSize
// bytes unless 0) did not read. note ends the message.
[[noreturn]] void FailEntryNotRead(CEncryptedProfile& profile, const std::string& file,
                                   const std::string& section, const std::string& key,
                                   bool wantedInteger, DWORD wantedSize = 0,
                                   const std::string& note = "");

// Why a whole profile gave no entries, where no line of it failed to read: no such file, a file
// that cannot be read, or one without entries.
[[noreturn]] void FailNoEntries(const std::string& file);

} // namespace qaxutils
