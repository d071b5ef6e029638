// Reading every entry of a profile under its key, and saying which lines cannot be read.
#pragma once

#include "entry_line_marks.h"
#include "known_hex_names.h"
#include "profile/encrypted_profile.h"
#include "profile_content.h"

#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qaxutils {

// A line of the file that stands for no entry readable under the key: damaged, written under
// another key, or not written by the profile operations at all.
struct CUnreadableLine {
    std::string m_section;        // the deciphered section name, or its enciphered one
    std::string m_encipheredName; // the line's name part as it stands in the file
    std::string m_reason;
};

struct CWholeProfile {
    CProfileContent m_content;
    // The sections that hold entries read, also those handed to CWholeProfileChoice::m_onSection
    // or whose entries went to m_onEntry.
    std::size_t m_sectionsRead = 0;
    std::vector<CUnreadableLine> m_unreadable;
    // With CWholeProfileChoice::m_withEntryLines: the lines of the entries read, and the headers
    // of the sections that hold them.
    CEntryLineMarks m_entryLines;
};

struct CWholeProfileChoice {
    // That section alone.
    const std::string* m_onlySection = nullptr;
    bool m_withEntryLines = false;
    // Each section that holds entries goes here as it is read, rather than into the content.
    std::function<void(const CProfileSection&)> m_onSection = {};
    // Each entry read goes here as soon as its lines are read, in the order of their first lines,
    // rather than into its section (which holds none then): a listing of a large section never
    // holds all of it.
    std::function<void(const CProfileEntry&)> m_onEntry = {};
    // Names found here are taken from it rather than deciphered.
    CKnownHexNames* m_knownNames = nullptr;
    // Only which lines read: each value is checked for the form of its block, not deciphered,
    // so the entries read hold their key names and no values.
    bool m_withoutValues = false;
};

// Runs a read of the profile library; a failure that the library marks as exhausted memory (by
// the last error) raises std::bad_alloc, so that no command takes it for a missing entry.
template <class Read>
auto CheckedProfileRead(Read&& read) {
    SetLastError(ERROR_SUCCESS);
    auto answer = std::forward<Read>(read)();
    if (GetLastError() == ERROR_NOT_ENOUGH_MEMORY) {
        throw std::bad_alloc();
    }
    return answer;
}

// Every section that holds an entry, every entry in the order of its first line in the file, all
// from one state of the file. Raises on exhausted memory, and a CCommandFailure when the file is
// there but cannot be read.
CWholeProfile ReadWholeProfile(CEncryptedProfile& profile, const std::string& file,
                               const CWholeProfileChoice& choice = {});

// The name that enciphered digits of the file stand for under the profile's key; nullopt when
// they stand for none, also when they are not the canonical form of the name they decipher to.
std::optional<std::string> DecodeFileName(CEncryptedProfile& profile, std::string_view digits);

// The enciphered names of the file's sections that read as the name under the key.
std::vector<std::string> FindFileSections(CEncryptedProfile& profile, const std::string& name,
                                          const std::string& file);

// Whether the file holds lines of entries and not one of them reads under the profile's key:
// almost always a wrong key. Stops at the first line that reads.
bool NoLineReadsUnderKey(CEncryptedProfile& profile, const std::string& file);

// "cannot read FILE (reason)" for a file that is there and whose view failed to read with the
// error: the reason in words where a whole read of the file finds one.
std::string DescribeUnreadFile(const std::string& file, DWORD error);

// "unreadable line in section "S": NAME (reason)", one a line.
std::string DescribeUnreadableLine(const CUnreadableLine& line);

} // namespace qaxutils
