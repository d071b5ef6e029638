/*
 * Runs the commands that work on a whole encrypted profile: export, import, rekey, delete-section
 * and rename-section. Each run function gets the keyed profile and one set of parsed operands, and
 * returns the exit status. The writing ones open a transaction on the file before they change it,
 * make their changes through it and end with Commit. A return before Commit leaves the file as it
 * was, which is why their failures can say that nothing was written.
 */
#include "profile_whole_commands.h"

#include "platform/profile_transaction.h"
#include "profile/hex_enciphered_name.h"
#include "profile_content_writing.h"
#include "profile_file_lines.h"
#include "text_escapes.h"

#include <cstdio>

namespace qaxutils {

namespace {

// Shared by all the commands: each registers just the options it reads, and the other fields keep
// their defaults. An unset m_from means standard input.
struct CWholeOperands {
    std::string m_file;
    std::string m_format;
    bool m_strict = false;
    bool m_replace = false;
    std::optional<std::string> m_from;
    std::optional<std::string> m_newKeyFile;
    bool m_dryRun = false;
    std::string m_section;
    std::string m_newSection;
};

// The reading helper reports its own failure, so this adds no second message when it returns
// false.
int ExportProfile(CEncryptedProfile& profile, const CWholeOperands& operands) {
    CWholeProfile read;
    if (!ReadProfileForExport(profile, operands.m_file, &read)) {
        return 1;
    }
    const std::string text = FormatProfileForm(operands.m_format, read.m_content);
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Tested after the text has gone out: with --strict the readable entries are still printed,
    // and the exit status alone tells a script that the export is not complete.
    if (!read.m_unreadable.empty() && operands.m_strict) {
        return ReportFailure(std::to_string(read.m_unreadable.size()) + " unreadable line(s) in " +
                             operands.m_file + " (--strict)");
    }
    return std::fflush(stdout) == 0 ? 0 : ReportFailure("cannot write to standard output");
}

int ImportProfile(CEncryptedProfile& profile, const CWholeOperands& operands) {
    std::string text;
    if (operands.m_from) {
        std::string failure;
        std::optional<std::string> read = ReadWholeFile(*operands.m_from, &failure);
        if (!read) {
            return ReportFailure("cannot read " + *operands.m_from + " (" + failure + ")");
        }
        text = std::move(*read);
    } else {
        text = ReadStandardInput();
    }
    CProfileContent content;
    std::string problem;
    // The whole input is parsed before the profile is touched, so a mistake in its last line
    // cannot leave the earlier entries imported.
    if (!ParseProfileForm(operands.m_format, text, &content, &problem)) {
        return ReportFailure((operands.m_from ? *operands.m_from : std::string("standard input")) +
                             ": " + problem + "; nothing written");
    }
    if (!ImportProfileContent(profile, content, operands.m_file, operands.m_replace, &problem)) {
        return ReportFailure(problem + "; nothing written");
    }
    return 0;
}

// Uses two profile objects over one file: the one passed in deciphers under the old key, and
// rekeyed enciphers and checks under the new one.
int RekeyProfile(CEncryptedProfile& profile, const CWholeOperands& operands) {
    CEncryptedProfile rekeyed;
    CKeyChoice newKey;
    newKey.m_keyFile = operands.m_newKeyFile;
    KeyProfile(rekeyed, newKey);
    const std::string& file = operands.m_file;
    if (!FileExists(file)) {
        return ReportFailure("no profile " + file);
    }
    // Read and written under the writers' lock, which the transaction holds from its first
    // access to the file to its end.
    CProfileWriteTransaction transaction(file.c_str());
    const CWholeProfile read = ReadWholeProfile(profile, file);
    // An unreadable line has no deciphered content that could be written under the new key, so a
    // single one stops the rekey before the sections are removed.
    if (ReportUnreadableLines(read) != 0) {
        return ReportFailure("rekey would leave the unreadable lines under the old key; "
                             "nothing written");
    }
    std::string problem;
    // The old sections go first because section names are enciphered too: under the new key the
    // same name gives another text, and the new sections would stand beside the old ones. If the
    // removal fails, problem is still empty, which selects the message below.
    if (!RemoveAllFileSections(file) ||
        !WriteProfileContent(rekeyed, read.m_content, file, &problem)) {
        return ReportFailure((problem.empty() ? "cannot empty " + file : problem) +
                             "; nothing written");
    }
    // The pending writes read back under the new key before anything lands.
    const CWholeProfile check = ReadWholeProfile(rekeyed, file);
    // Both tests are needed: the first finds lines that do not decipher under the new key, the
    // second finds entries that decipher but are lost or differ from what was read.
    if (!check.m_unreadable.empty() || !(check.m_content == read.m_content)) {
        return ReportFailure("the entries do not read back the same under the new key; "
                             "nothing written");
    }
    // Only for the dry run's message: sections of 2 and 3 entries give "5 entries in 2 sections".
    std::size_t entries = 0;
    for (const CProfileSection& section : read.m_content.m_sections) {
        entries += section.m_entries.size();
    }
    const std::string counts = std::to_string(entries) + " entries in " +
                               std::to_string(read.m_content.m_sections.size()) + " sections";
    // A dry run has done all the work up to here, the read back included, and differs only in
    // leaving without Commit, which drops the pending writes.
    if (operands.m_dryRun) {
        std::fprintf(stderr,
                     "qaxutil profile: rekey check passed: %s read back under the new "
                     "key; nothing written (--dry-run)\n",
                     counts.c_str());
        return 0;
    }
    if (!transaction.Commit()) {
        return ReportFailure("cannot replace " + file + "; nothing written");
    }
    return 0;
}

// Called before the transaction is opened, so a wrong operand is turned down without touching the
// file. The operand's name goes into the message as the usage text shows it.
void CheckSectionName(const std::string& name, const char* operand) {
    if (name.empty()) {
        FailUsage(std::string(operand) + " cannot be empty");
    }
}

// The enciphered names of the file's sections of this name; none, reported, when it has none.
std::vector<std::string> FindSectionsOrReport(CEncryptedProfile& profile, const std::string& name,
                                              const std::string& file) {
    std::vector<std::string> found = FindFileSections(profile, name, file);
    // A name written under another key does not match, and from here that looks the same as a
    // missing section, so the message names both causes.
    if (found.empty()) {
        ReportFailure("no section " + QuoteText(name) + " in " + file +
                      " (missing, or written under another key)");
    }
    return found;
}

int DeleteSection(CEncryptedProfile& profile, const CWholeOperands& operands) {
    CheckSectionName(operands.m_section, "SECTION");
    const std::string& file = operands.m_file;
    CProfileWriteTransaction transaction(file.c_str());
    const std::vector<std::string> found = FindSectionsOrReport(profile, operands.m_section, file);
    if (found.empty()) {
        return 1;
    }
    // Several sections can carry the name under different enciphered texts. All of them go in the
    // one transaction, so a failure partway removes none.
    for (const std::string& section : found) {
        if (!RemoveFileSection(section, file)) {
            return ReportFailure("cannot remove the section; nothing written");
        }
    }
    return transaction.Commit() ? 0 : ReportFailure("cannot replace " + file + "; nothing written");
}

// Writes the section's lines under the newly enciphered name and then removes the old section.
// Keys and values are never deciphered on the way.
int RenameSection(CEncryptedProfile& profile, const CWholeOperands& operands) {
    CheckSectionName(operands.m_section, "OLD");
    CheckSectionName(operands.m_newSection, "NEW");
    const std::string& file = operands.m_file;
    CProfileWriteTransaction transaction(file.c_str());
    const std::vector<std::string> found = FindSectionsOrReport(profile, operands.m_section, file);
    if (found.empty()) {
        return 1;
    }
    // Without this test the moved lines would mix with those of the existing section, and equal
    // keys would be overwritten. It also refuses a NEW equal to OLD, since that section has just
    // been found.
    if (!FindFileSections(profile, operands.m_newSection, file).empty()) {
        return ReportFailure("a section " + QuoteText(operands.m_newSection) +
                             " exists already in " + file);
    }
    const CHexName newName = EncodeHexName(profile.m_cipherHolder, operands.m_newSection.c_str());
    // Names and values are enciphered each by itself, so the lines move as they stand: those
    // that do not read under the key move too.
    for (const std::string& line : ListFileSectionLines(found.front(), file)) {
        // The first = ends the key and any later one belongs to the value: a line ab=cd=ef is
        // written as key ab with value cd=ef.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            return ReportFailure("a line of the section has no =, so it cannot be moved; "
                                 "nothing written");
        }
        // The first of these writes creates the new section. They stay pending, so leaving the
        // loop on a bad line discards the lines already moved.
        if (!WritePrivateProfileStringA(newName.Text(), line.substr(0, equals).c_str(),
                                        line.substr(equals + 1).c_str(), file.c_str())) {
            return ReportFailure("cannot write the renamed section; nothing written");
        }
    }
    // The old section is removed only after all its lines are written, and a failed removal skips
    // Commit, so the file never ends up with both sections or neither.
    if (!RemoveFileSection(found.front(), file) || !transaction.Commit()) {
        return ReportFailure("cannot replace " + file + "; nothing written");
    }
    return 0;
}

// A command over the whole FILE, with what else addOptions gives it.
template <class AddOptions>
void AddWholeCommand(const CProfileGroup& group, const char* name, const char* description,
                     int (*run)(CEncryptedProfile&, const CWholeOperands&), AddOptions addOptions) {
    CProfileCommand command(group, name, description);
    // Shared with the action, because the parser fills the operands and the action reads them
    // after this function has returned.
    auto operands = std::make_shared<CWholeOperands>();
    // Added before the command's own operands, so FILE is the first positional: delete-section
    // takes FILE SECTION, rename-section FILE OLD NEW.
    AddOperand(command.App(), "FILE", operands->m_file, "the encrypted profile");
    addOptions(command.App(), *operands);
    command.SetAction(
        [operands, run](CEncryptedProfile& profile) { return run(profile, *operands); });
}

} // namespace

// Removal and writing share one transaction: if an entry cannot be written after replace has
// emptied the sections, the old profile is still there. On false, error says why, without the
// closing words that the caller adds.
bool ImportProfileContent(CEncryptedProfile& profile, const CProfileContent& content,
                          const std::string& file, bool replace, std::string* error) {
    CProfileWriteTransaction transaction(file.c_str());
    if (replace && !RemoveAllFileSections(file)) {
        *error = "cannot empty " + file;
        return false;
    }
    if (!WriteProfileContent(profile, content, file, error)) {
        return false;
    }
    if (!transaction.Commit()) {
        *error = "cannot replace " + file;
        return false;
    }
    return true;
}

bool ReadProfileForExport(CEncryptedProfile& profile, const std::string& file,
                          CWholeProfile* read) {
    std::string failure;
    // Read here for the failure text alone, and the bytes are dropped; the profile itself is read
    // again below.
    if (!ReadWholeFile(file, &failure)) {
        ReportFailure("cannot read " + file + " (" + failure + ")");
        return false;
    }
    *read = ReadWholeProfile(profile, file);
    // Unreadable lines are reported but do not make the result false. They stay listed in read, so
    // the caller decides whether they count as a failure.
    ReportUnreadableLines(*read);
    return true;
}

void AddWholeProfileCommands(const CProfileGroup& group) {
    AddWholeCommand(group, "export",
                    "print the whole profile deciphered: every entry with its kind", ExportProfile,
                    [](CLI::App& command, CWholeOperands& operands) {
                        AddFormatOption(command, operands.m_format, {"ini", "json"});
                        command.add_flag("--strict", operands.m_strict,
                                         "fail (exit 1) when a line does not read under the key");
                    });
    AddWholeCommand(
        group, "import",
        "write every entry of an exported form into the profile, in one replace of the file",
        ImportProfile, [](CLI::App& command, CWholeOperands& operands) {
            AddFormatOption(command, operands.m_format, {"ini", "json"});
            command.add_flag("--replace", operands.m_replace,
                             "the profile holds the imported entries alone afterwards");
            command.add_option("--from", operands.m_from, "read this file, not standard input")
                ->type_name("PATH");
        });
    AddWholeCommand(group, "rekey",
                    "encipher every entry under a new key, in one replace of the file",
                    RekeyProfile, [](CLI::App& command, CWholeOperands& operands) {
                        // Required, so a rekey cannot start with no new key file named.
                        command
                            .add_option("--new-key-file", operands.m_newKeyFile,
                                        "the file whose first line is the new key text")
                            ->type_name("PATH")
                            ->required();
                        command.add_flag("--dry-run", operands.m_dryRun,
                                         "check that every entry reads back under the new key; "
                                         "write nothing");
                    });
    AddWholeCommand(group, "delete-section", "remove the section and its entries", DeleteSection,
                    [](CLI::App& command, CWholeOperands& operands) {
                        AddOperand(command, "SECTION", operands.m_section, "the section's name");
                    });
    AddWholeCommand(group, "rename-section",
                    "give the section another name; its entries stay as they are", RenameSection,
                    [](CLI::App& command, CWholeOperands& operands) {
                        // OLD shares the field that delete-section uses for SECTION, so both
                        // commands look their section up in the same way.
                        AddOperand(command, "OLD", operands.m_section, "the section's name");
                        AddOperand(command, "NEW", operands.m_newSection, "its new name");
                    });
}

} // namespace qaxutils
