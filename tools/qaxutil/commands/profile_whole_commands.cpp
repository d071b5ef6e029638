#include "profile_whole_commands.h"

#include "file_operand.h"
#include "platform/profile_file_view.h"
#include "platform/profile_replace_transaction.h"
#include "profile/names/hex_enciphered_name.h"
#include "profile_content_writing.h"
#include "profile_file_lines.h"
#include "profile_form_stream.h"
#include "profile_textconv_form.h"
#include "text_escapes.h"

#include <algorithm>

namespace qaxutils {

namespace {

struct CWholeOperands {
    std::string m_file;
    std::string m_format;
    bool m_strict = false;
    bool m_textconv = false;
    CImportChoice m_import;
    std::optional<std::string> m_from;
    std::optional<std::string> m_newKeyFile;
    long m_keyWaitSeconds = kKeyWait.count(); // --key-wait, for a new key file that is a pipe
    bool m_dryRun = false;
    std::string m_section;
    std::string m_newSection;
};

// Reads the profile whole; a file that is not there, or cannot be read, fails saying why.
CWholeProfile ReadExistingProfile(CEncryptedProfile& profile, const std::string& file,
                                  const CWholeProfileChoice& choice) {
    if (!FileExists(file)) {
        ReadWholeFile(file);
    }
    try {
        return ReadWholeProfile(profile, file, choice);
    } catch (const CCommandFailure&) {
        ReadWholeFile(file);
        throw;
    }
}

void ExportProfile(CEncryptedProfile& profile, const CWholeOperands& operands) {
    const std::string& file = operands.m_file;
    if (operands.m_textconv) {
        // For git: the whole file whatever the key, with nothing on stderr to mix into the diff.
        // The lines and the text they stand in are one state of the file where the platform
        // holds the text (which this view holds while the lines are shown); elsewhere the file
        // is read beside them. Each section is written out as it is read.
        CProfileFileView view(file.c_str());
        view.Read();
        CProfileFormStream stream(false, [](std::string_view piece) { WriteOutput(piece); });
        CWholeProfile read = ReadExistingProfile(
            profile, file,
            {.m_withEntryLines = true, .m_onSection = [&stream](const CProfileSection& section) {
                 stream.AddSection(section);
             }});
        stream.Finish();
        const std::optional<std::string_view> held = view.Text();
        const std::string fileText = held ? std::string() : ReadWholeFile(file);
        WriteTextconvOtherLines(read.m_entryLines, held ? *held : fileText,
                                [](std::string_view piece) { WriteOutput(piece); });
        return;
    }
    // Each section is written out as it is read: a large profile never stands whole in memory.
    CProfileFormStream stream(IsJsonForm(operands.m_format),
                              [](std::string_view piece) { WriteOutput(piece); });
    const CWholeProfile read = ReadExistingProfile(
        profile, file,
        {.m_onSection = [&stream](const CProfileSection& section) { stream.AddSection(section); }});
    CheckKeyReadsProfile(read, file, false);
    ReportUnreadableLines(read);
    stream.Finish();
    if (!read.m_unreadable.empty() && operands.m_strict) {
        Fail(std::to_string(read.m_unreadable.size()) + " unreadable line(s) in " + file +
             " (--strict)");
    }
}

void ImportProfile(CEncryptedProfile& profile, const CWholeOperands& operands) {
    const std::string text =
        operands.m_from ? ReadWholeFile(*operands.m_from) : ReadStandardInput();
    const CProfileContent content = ParseProfileForm(
        operands.m_format, text, operands.m_from ? *operands.m_from : "standard input");
    ImportProfileContent(profile, content, operands.m_file, operands.m_import);
}

void RekeyProfile(CEncryptedProfile& profile, const CWholeOperands& operands) {
    CEncryptedProfile rekeyed;
    CKeyChoice newKey;
    newKey.m_keyFile = operands.m_newKeyFile;
    newKey.m_waitSeconds = operands.m_keyWaitSeconds;
    KeyProfile(rekeyed, newKey);
    const std::string& file = operands.m_file;
    if (!FileExists(file)) {
        Fail("no profile " + file);
    }
    // Read and written under the writers' lock, which the transaction holds from its first
    // access to the file to its end. A dry run takes the lock and checks the right to write as
    // the real run does, and writes nothing, not even the lock file.
    CProfileReplaceTransaction transaction(file, operands.m_dryRun
                                                     ? CProfileReplaceTransaction::EMode::kCheckOnly
                                                     : CProfileReplaceTransaction::EMode::kWrite);
    BeginWrite(transaction, file);
    const std::string& path = transaction.Path();
    const CWholeProfile read = ReadWholeProfile(profile, path);
    CheckKeyReadsProfile(read, file, false);
    if (ReportUnreadableLines(read) != 0) {
        Fail("rekey would leave the unreadable lines under the old key; nothing written");
    }
    CKnownHexNames known;
    if (!CProfileContentWrite(rekeyed, read.m_content, file, path,
                              CProfileWholeWrite::EMode::kReplace, &known)
             .Write()) {
        Fail(DescribeFailedWrite("write " + file, file) + "; nothing written");
    }
    // The pending text read back under the new key before anything lands: its lines found where
    // they belong, each of the names just enciphered where it was put, every value deciphered.
    const CWholeProfile check = ReadWholeProfile(rekeyed, path, {.m_knownNames = &known});
    if (!check.m_unreadable.empty() || !(check.m_content == read.m_content)) {
        Fail("the entries do not read back the same under the new key; nothing written");
    }
    std::size_t entries = 0;
    for (const CProfileSection& section : read.m_content.m_sections) {
        entries += section.m_entries.size();
    }
    const std::string counts = std::to_string(entries) + " entries in " +
                               std::to_string(read.m_content.m_sections.size()) + " sections";
    CommitWrite(transaction, file);
    if (operands.m_dryRun) {
        ReportNote("rekey check passed: " + counts +
                   " read back under the new key, and the file may be written; nothing written "
                   "(--dry-run)");
    }
}

void CheckSectionName(const std::string& name, const char* operand) {
    if (name.empty()) {
        FailUsage(std::string(operand) + " cannot be empty");
    }
}

// The enciphered names of the file's sections of this name, read at path (a transaction's); a
// failure when it has none.
std::vector<std::string> FindSectionsOrFail(CEncryptedProfile& profile, const std::string& name,
                                            const std::string& file, const std::string& path) {
    std::vector<std::string> found = FindFileSections(profile, name, path);
    if (found.empty()) {
        // Named before the key is blamed; the lock keeps other writers from making it meanwhile.
        if (!FileExists(file)) {
            Fail(file + ": no such file");
        }
        CheckKeyReadsProfile(profile, path, file, false);
        Fail("no section " + QuoteText(name) + " in " + file +
             " (missing, or written under another key)");
    }
    return found;
}

void DeleteSection(CEncryptedProfile& profile, const CWholeOperands& operands) {
    CheckSectionName(operands.m_section, "SECTION");
    const std::string& file = operands.m_file;
    CProfileReplaceTransaction transaction(file);
    BeginWrite(transaction, file);
    const std::string& path = transaction.Path();
    for (const std::string& section : FindSectionsOrFail(profile, operands.m_section, file, path)) {
        if (!RemoveFileSection(section, path)) {
            Fail(DescribeFailedWrite("remove the section", file) + "; nothing written");
        }
    }
    CommitWrite(transaction, file);
}

void RenameSection(CEncryptedProfile& profile, const CWholeOperands& operands) {
    CheckSectionName(operands.m_section, "OLD");
    CheckSectionName(operands.m_newSection, "NEW");
    const std::string& file = operands.m_file;
    CProfileReplaceTransaction transaction(file);
    BeginWrite(transaction, file);
    const std::string& path = transaction.Path();
    const std::vector<std::string> found =
        FindSectionsOrFail(profile, operands.m_section, file, path);
    if (!FindFileSections(profile, operands.m_newSection, path).empty()) {
        Fail("a section " + QuoteText(operands.m_newSection) + " exists already in " + file);
    }
    const CHexName newName = EncodeHexName(profile.m_cipherHolder, operands.m_newSection.c_str());
    // Names and values are enciphered each by itself, so the lines move as they stand: those
    // that do not read under the key move too.
    for (const std::string& line : ListFileSectionLines(found.front(), path)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            Fail("a line of the section has no =, so it cannot be moved; nothing written");
        }
        if (!WritePrivateProfileStringA(newName.Text(), line.substr(0, equals).c_str(),
                                        line.substr(equals + 1).c_str(), path.c_str())) {
            Fail(DescribeFailedWrite("write the renamed section", file) + "; nothing written");
        }
    }
    if (!RemoveFileSection(found.front(), path)) {
        Fail(DescribeFailedWrite("remove the section under its old name", file) +
             "; nothing written");
    }
    CommitWrite(transaction, file);
}

// A command over the whole FILE, with what else addOptions gives it.
template <class AddOptions>
void AddWholeCommand(const CProfileGroup& group, const char* name, const char* description,
                     void (*run)(CEncryptedProfile&, const CWholeOperands&),
                     AddOptions addOptions) {
    CProfileCommand command(group, name, description);
    auto operands = std::make_shared<CWholeOperands>();
    AddFileOperand(command.App(), "FILE", operands->m_file, "the encrypted profile");
    addOptions(command.App(), *operands);
    command.SetAction([operands, run, options = group.m_options](CEncryptedProfile& profile) {
        operands->m_keyWaitSeconds = options->m_key.m_waitSeconds;
        run(profile, *operands);
    });
}

} // namespace

namespace {
// "in sections "A", "B" and 3 more".
std::string NameSections(const std::vector<CUnreadableLine>& lines) {
    std::vector<std::string> names;
    for (const CUnreadableLine& line : lines) {
        const std::string quoted = QuoteText(line.m_section);
        if (std::find(names.begin(), names.end(), quoted) == names.end()) {
            names.push_back(quoted);
        }
    }
    constexpr std::size_t kNamed = 5;
    std::string text;
    for (std::size_t at = 0; at < names.size() && at < kNamed; ++at) {
        text += (at == 0 ? "" : ", ") + names[at];
    }
    if (names.size() > kNamed) {
        text += " and " + std::to_string(names.size() - kNamed) + " more";
    }
    return (names.size() == 1 ? "in section " : "in sections ") + text;
}

// What --replace would lose without saying so: every entry for an empty input, the lines that do
// not read under the key. The file is read at path (a transaction's); the names that the import
// has just enciphered are known, and the values only checked, so that the profile is read whole
// without deciphering what it writes again.
void CheckReplaceLosesNothing(CEncryptedProfile& profile, const CProfileContent& content,
                              const std::string& file, const std::string& path,
                              const CImportChoice& choice, CKnownHexNames& known) {
    if (content.m_sections.empty() && !choice.m_allowEmpty && !ListFileSectionNames(path).empty()) {
        Fail("the input holds no entries, and --replace would empty " + file +
             "; nothing written (--allow-empty empties it)");
    }
    if (choice.m_dropUnreadable) {
        return;
    }
    const CWholeProfile read = ReadWholeProfile(profile, path,
                                                {.m_onSection = [](const CProfileSection&) {},
                                                 .m_knownNames = &known,
                                                 .m_withoutValues = true});
    if (!read.m_unreadable.empty()) {
        Fail(std::to_string(read.m_unreadable.size()) + " line(s) of " + file +
             " do not read under this key (" + NameSections(read.m_unreadable) +
             "), and --replace would drop them; nothing written (--drop-unreadable drops them)");
    }
}
} // namespace

void ImportProfileContent(CEncryptedProfile& profile, const CProfileContent& content,
                          const std::string& file, const CImportChoice& choice) {
    CProfileReplaceTransaction transaction(file);
    BeginWrite(transaction, file);
    const std::string& path = transaction.Path();
    if (!choice.m_allowNewKey) {
        CheckKeyReadsProfile(profile, path, file, true);
    }
    // The lines are made first and land only after the checks, which read the file as it was.
    CKnownHexNames known;
    std::optional<CProfileContentWrite> write;
    try {
        write.emplace(profile, content, file, path,
                      choice.m_replace ? CProfileWholeWrite::EMode::kReplace
                                       : CProfileWholeWrite::EMode::kMerge,
                      choice.m_replace && !choice.m_dropUnreadable ? &known : nullptr);
    } catch (const CCommandFailure& failure) {
        Fail(std::string(failure.what()) + "; nothing written");
    }
    if (choice.m_replace) {
        CheckReplaceLosesNothing(profile, content, file, path, choice, known);
    }
    if (!write->Write()) {
        Fail(DescribeFailedWrite("write " + file, file) + "; nothing written");
    }
    CommitWrite(transaction, file);
}

void AddWholeProfileCommands(const CProfileGroup& group) {
    AddWholeCommand(
        group, "export", "print the whole profile deciphered: every entry with its kind",
        ExportProfile, [](CLI::App& command, CWholeOperands& operands) {
            CLI::Option* format = AddFormatOption(command, operands.m_format, {"ini", "json"});
            CLI::Option* strict =
                command.add_flag("--strict", operands.m_strict,
                                 "fail (exit 1) when a line does not read under the key");
            command
                .add_flag("--textconv", operands.m_textconv,
                          "for git diff: the lines that are not entries readable "
                          "under the key follow as they stand, marked; never fails "
                          "for the key")
                ->excludes(strict)
                ->excludes(format);
        });
    AddWholeCommand(
        group, "import",
        "write every entry of an exported form into the profile, in one replace of the file",
        ImportProfile, [](CLI::App& command, CWholeOperands& operands) {
            AddFormatOption(command, operands.m_format, {"ini", "json"});
            command.add_flag("--replace", operands.m_import.m_replace,
                             "the profile holds the imported entries alone afterwards");
            command.add_flag("--allow-empty", operands.m_import.m_allowEmpty,
                             "with --replace, an input without entries empties the profile");
            command.add_flag("--drop-unreadable", operands.m_import.m_dropUnreadable,
                             "with --replace, drop the lines that do not read under the key");
            AddAllowNewKeyOption(command, operands.m_import.m_allowNewKey);
            TakeFileNames(
                command.add_option("--from", operands.m_from, "read this file, not standard input")
                    ->type_name("PATH"));
        });
    AddWholeCommand(group, "rekey",
                    "encipher every entry under a new key, in one replace of the file",
                    RekeyProfile, [](CLI::App& command, CWholeOperands& operands) {
                        TakeFileNames(command
                                          .add_option("--new-key-file", operands.m_newKeyFile,
                                                      "the file whose first line is the new key "
                                                      "text")
                                          ->type_name("PATH")
                                          ->required());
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
                        AddOperand(command, "OLD", operands.m_section, "the section's name");
                        AddOperand(command, "NEW", operands.m_newSection, "its new name");
                    });
}

} // namespace qaxutils
