// qaxutil profile commands over a whole profile: export, import, rekey, delete-section,
// rename-section. Their writes land in one replace of the file, or not at all.
#pragma once

#include "profile_command_support.h"

namespace qaxutils {

void AddWholeProfileCommands(const CProfileGroup& group);

// Writes the entries into the file in one replace, merged into what it holds or (replace) in
// place of it. False with *error when anything fails; then nothing is written.
bool ImportProfileContent(CEncryptedProfile& profile, const CProfileContent& content,
                          const std::string& file, bool replace, std::string* error);

// Reads the whole profile for export or edit: the unreadable lines reported on stderr. False
// (reported) when the file cannot be read at all.
bool ReadProfileForExport(CEncryptedProfile& profile, const std::string& file, CWholeProfile* read);

} // namespace qaxutils
