// Writing clear entries into a profile under its key, and removing entries by their clear names.
#pragma once

#include "profile/encrypted_profile.h"
#include "profile_content.h"

#include <string>

namespace qaxutils {

// Writes the entry, replacing one of its name and kind class (struct or integer).
bool WriteProfileEntry(CEncryptedProfile& profile, const std::string& section,
                       const CProfileEntry& entry, const std::string& file);

// Writes every entry, merged into what the file holds. The first failure raises a
// CCommandFailure.
void WriteProfileContent(CEncryptedProfile& profile, const CProfileContent& content,
                         const std::string& file);

// Turns the entries of before into those of after: removes the entries that after lacks and
// writes those that are new or changed. Lines that before could not read stay as they are. A
// failure raises a CCommandFailure.
void WriteContentChanges(CEncryptedProfile& profile, const CProfileContent& before,
                         const CProfileContent& after, const std::string& file);

// Removes the struct entry (both keys) or the integer entry; then the section when it is left
// empty.
bool RemoveProfileEntry(CEncryptedProfile& profile, const std::string& section,
                        const std::string& key, bool isStruct, const std::string& file);

} // namespace qaxutils
