// qaxutil profile commands over a whole profile: export, import, rekey, delete-section,
// rename-section. Their writes land in one replace of the file, or not at all.
#pragma once

#include "profile_command_support.h"

namespace qaxutils {

void AddWholeProfileCommands(const CProfileGroup& group);

// What the user allowed an import: replacing what the profile holds, and what a replace refuses
// unless told: emptying the profile, dropping the lines that do not read under the key; and
// writing under a key that none of the profile's lines reads under.
struct CImportChoice {
    bool m_replace = false;
    bool m_allowEmpty = false;
    bool m_dropUnreadable = false;
    bool m_allowNewKey = false;
};

// Writes the entries into the file in one replace, merged into what it holds or (replace) in
// place of it. A failure raises; then nothing is written.
void ImportProfileContent(CEncryptedProfile& profile, const CProfileContent& content,
                          const std::string& file, const CImportChoice& choice);

} // namespace qaxutils
