#include "entry_read_failure.h"

#include "platform/profile_file_view.h"
#include "profile_command_support.h"
#include "profile_file_lines.h"
#include "whole_profile_reading.h"

#include <set>

namespace qaxutils {

namespace {

// The file as the command reads it (under its read view, the state that it read): there, and
// readable.
void CheckFileReads(const std::string& file, const std::string& note) {
    CProfileFileView view(file.c_str());
    if (CheckedProfileRead([&] { return view.Read(); })) {
        return;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        Fail(file + ": no such file" + note);
    }
    Fail(DescribeUnreadFile(file, error) + note);
}

// What a command that found nothing in a section finds out about why: the file must be there, be
// readable and read under the key (else exit 3), and the section must hold lines. Returns the
// section's entries that read and the count of its lines that do not.
struct CSectionDiagnosis {
    CWholeProfile m_read;
    std::size_t m_unreadable = 0;
};

CSectionDiagnosis DiagnoseSection(CEncryptedProfile& profile, const std::string& file,
                                  const std::string& section, const std::string& note) {
    CheckFileReads(file, note);
    CheckKeyReadsProfile(profile, file, false);
    CSectionDiagnosis diagnosis{ReadWholeProfile(profile, file, {.m_onlySection = &section}), 0};
    // A section of which no entry reads is named by its enciphered name in the reports.
    std::set<std::string> names{section};
    for (const std::string& hexSection : FindFileSections(profile, section, file)) {
        names.insert("[" + hexSection + "]");
    }
    for (const CUnreadableLine& line : diagnosis.m_read.m_unreadable) {
        diagnosis.m_unreadable += names.contains(line.m_section) ? 1U : 0U;
    }
    if (diagnosis.m_read.m_content.m_sections.empty() && diagnosis.m_unreadable == 0) {
        Fail("no section '" + section + "' in " + file + note);
    }
    return diagnosis;
}

[[noreturn]] void FailUnreadableLines(const std::string& what, std::size_t count,
                                      const std::string& note) {
    Fail("no readable " + what + ": " + std::to_string(count) +
         " line(s) of the section do not read under this key (damaged, or written under another "
         "key; export names them)" +
         note);
}

} // namespace

// Why a section gave no entries: those of DiagnoseSection, or lines that do not read.
void FailNothingInSection(CEncryptedProfile& profile, const std::string& file,
                          const std::string& section, const std::string& what,
                          const std::string& note) {
    const CSectionDiagnosis diagnosis = DiagnoseSection(profile, file, section, note);
    const std::string where =
        what.empty() ? "entries in section '" + section + "' of " + file : what;
    if (diagnosis.m_unreadable != 0) {
        FailUnreadableLines(where, diagnosis.m_unreadable, note);
    }
    Fail("no " + where + note);
}

// Why the entry that a command looked for did not read, by the first cause that holds: those of
// DiagnoseSection, an entry of the other kind or of another size, lines of the section that do
// not read, or no entry at all. note ends the message.
void FailEntryNotRead(CEncryptedProfile& profile, const std::string& file,
                      const std::string& section, const std::string& key, bool wantedInteger,
                      DWORD wantedSize, const std::string& note) {
    const CSectionDiagnosis diagnosis = DiagnoseSection(profile, file, section, note);
    const std::string entry = "'" + key + "' in section '" + section + "' of " + file;
    const CProfileEntry* otherKind = nullptr;
    for (const CProfileSection& read : diagnosis.m_read.m_content.m_sections) {
        for (const CProfileEntry& found : read.m_entries) {
            if (found.m_key != key) {
                continue;
            }
            if (found.IsStruct() == wantedInteger) {
                otherKind = &found;
            } else if (wantedSize != 0) {
                // A text's block holds its two final zero bytes.
                const std::size_t size =
                    found.m_bytes.size() + (found.m_kind == EEntryKind::Text ? 2 : 0);
                Fail(entry + " holds " + std::to_string(size) + " bytes, not " +
                     std::to_string(wantedSize) + note);
            }
        }
    }
    if (otherKind != nullptr) {
        Fail(entry + " is " +
             (otherKind->m_kind == EEntryKind::Integer ? "an integer entry: use get-int"
              : otherKind->m_kind == EEntryKind::Text  ? "a text entry: use get"
                                                       : "a bytes entry: use get-bytes") +
             note);
    }
    if (diagnosis.m_unreadable != 0) {
        FailUnreadableLines("entry " + entry, diagnosis.m_unreadable, note);
    }
    Fail("no entry " + entry + note);
}

void FailNoEntries(const std::string& file) {
    CheckFileReads(file, "");
    Fail("no section of " + file + " holds an entry");
}

} // namespace qaxutils
