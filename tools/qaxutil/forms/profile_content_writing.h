// Writing clear entries into a profile under its key, and removing entries by their clear names.
#pragma once

#include "known_hex_names.h"
#include "platform/profile_whole_write.h"
#include "profile/encrypted_profile.h"
#include "profile_content.h"

#include <string>
#include <vector>

namespace qaxutils {

// Writes the entry, replacing one of its name and kind class (struct or integer).
bool WriteProfileEntry(CEncryptedProfile& profile, const std::string& section,
                       const CProfileEntry& entry, const std::string& file);

// Every entry of a content as the lines of one whole write at path (where a write transaction on
// the file puts its writes), merged into what the file holds or in place of its sections; each
// entry as WriteProfileEntry writes it, its names and values enciphered straight into its lines
// when this is made. An entry that cannot be enciphered raises a CCommandFailure that names it
// and the file; nothing is written then. Each name enciphered goes into known too, when given.
class CProfileContentWrite {
public:
    CProfileContentWrite(CEncryptedProfile& profile, const CProfileContent& content,
                         const std::string& file, const std::string& path,
                         CProfileWholeWrite::EMode mode, CKnownHexNames* known = nullptr);

    // Writes the lines: false with the last error set when the platform refuses them. Once only.
    bool Write();

private:
    CProfileWholeWrite m_write;
};

// The same, made and written at once.
bool WriteProfileContent(CEncryptedProfile& profile, const CProfileContent& content,
                         const std::string& file, const std::string& path,
                         CProfileWholeWrite::EMode mode = CProfileWholeWrite::EMode::kMerge);

// An entry that an edit removed, by its clear names.
struct CRemovedEntry {
    std::string m_section;
    std::string m_key;
    bool m_isStruct;
};

// What turns the entries of before into those of after: the entries that after lacks, and the
// sections of after with the entries that are new or changed, in after's order.
struct CContentChanges {
    std::vector<CRemovedEntry> m_removed;
    CProfileContent m_written;
};
CContentChanges FindContentChanges(const CProfileContent& before, const CProfileContent& after);

// Removes the entries that the changes remove and writes those that they write. Lines that
// before could not read stay as they are. A failure raises a CCommandFailure, or gives false as
// WriteProfileContent does. Written at path, as WriteProfileContent.
bool WriteContentChanges(CEncryptedProfile& profile, const CContentChanges& changes,
                         const std::string& file, const std::string& path);

// Removes the struct entry (both keys) or the integer entry; then the section when it is left
// empty.
bool RemoveProfileEntry(CEncryptedProfile& profile, const std::string& section,
                        const std::string& key, bool isStruct, const std::string& file);

} // namespace qaxutils
