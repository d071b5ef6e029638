// What the profile commands share: the group's key option, keying, reporting, whole inputs,
// and the entries' keys in the file.
#pragma once

#include "command_failure.h"
#include "platform/profile_replace_transaction.h"
#include "profile/encrypted_profile.h"
#include "profile_key_source.h"
#include "tool_command_line.h"
#include "whole_profile_reading.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qaxutils {

// The options of the profile commands, taken at every level of the command line: before the
// group, before the command or after it.
struct CProfileGroupOptions {
    CKeyChoice m_key;
    // --format given before the command; the command's own forms decide whether it is one.
    std::optional<std::string> m_format;
    // The commands (groups) that take them; any other refuses them.
    std::vector<const CLI::App*> m_keyCommands;
    std::vector<const CLI::App*> m_formatCommands;
};

// The profile group's options and where the chosen command's action goes.
struct CProfileGroup {
    CLI::App* m_app;
    std::shared_ptr<CProfileGroupOptions> m_options;
    CCommandAction* m_chosen;
};

// Keys the profile as the choice says, and returns the key text (a secret); a key that cannot be
// used is a usage failure.
std::string KeyProfile(CEncryptedProfile& profile, const CKeyChoice& choice);

// A command of the group: keyed from the group's options before its action runs.
class CProfileCommand {
public:
    CProfileCommand(const CProfileGroup& group, const char* name, const char* description)
        : m_group(group), m_app(group.m_app->add_subcommand(name, description)) {}

    CLI::App& App() { return *m_app; }

    template <class Run>
    void SetAction(Run run) {
        SetCommandAction(*m_app, m_group.m_chosen, [app = m_app, options = m_group.m_options, run] {
            if (options->m_format && app->get_option_no_throw("--format") == nullptr) {
                FailUsage("'" + app->get_name() + "' has no --format");
            }
            CEncryptedProfile profile;
            KeyProfile(profile, options->m_key);
            run(profile);
        });
    }

private:
    const CProfileGroup& m_group;
    CLI::App* m_app;
};

// Adds --allow-new-key to a command that writes: writing under a key that none of the profile's
// lines reads under is then meant.
CLI::Option* AddAllowNewKeyOption(CLI::App& command, bool& allowNewKey);

// A file that holds entries of which no line reads under the key fails (exit 3) with the likely
// cause, before a read reports its entries missing or a write adds lines under a second key.
void CheckKeyReadsProfile(CEncryptedProfile& profile, const std::string& file, bool writing);
// The same check of the file that a write transaction reads at path.
void CheckKeyReadsProfile(CEncryptedProfile& profile, const std::string& path,
                          const std::string& file, bool writing);
// The same failure, for a profile already read whole.
void CheckKeyReadsProfile(const CWholeProfile& read, const std::string& file, bool writing);

// Why the last write of the file failed, in words, by the error and what keeps the user from
// writing it: "it is read-only (mode 0444): 0x80070005 (ERROR_ACCESS_DENIED)", its folder, the
// writers' lock held by another writer, other hard links, ...
std::string DescribeWriteError(DWORD error, const std::string& file);

// What keeps the user from writing the file, for the error that the write failed with (its mode,
// its folder's, a program that holds it open), or empty when the platform tells nothing more
// than the error.
std::string FindWriteBarrier(DWORD error, const std::string& file);

// "cannot WHAT (why)", for the write of the file that failed last: what ends in the words of
// DescribeWriteError.
std::string DescribeFailedWrite(const std::string& what, const std::string& file);

// Takes the writers' lock and checks the right to write before anything is read or written: a
// write that cannot land fails here, saying why, instead of reading as an empty profile.
void BeginWrite(CProfileReplaceTransaction& transaction, const std::string& file);

// Lands the transaction's writes; a replace that fails raises "cannot replace FILE (why); nothing
// written".
void CommitWrite(CProfileReplaceTransaction& transaction, const std::string& file);

// The same check, for a write that comes later (after an editor), holding nothing meanwhile.
void CheckMayWrite(const std::string& file);

// Reports every unreadable line on stderr as a warning; returns how many there were.
std::size_t ReportUnreadableLines(const CWholeProfile& profile);

// The whole regular file; a file that cannot be read (missing included) raises a failure that
// says why.
std::string ReadWholeFile(const std::string& path);
// The same, but nullopt for a file that is not there.
std::optional<std::string> ReadFileIfPresent(const std::string& path);
// Standard input, whole; a read error raises a failure, never a shorter text.
std::string ReadStandardInput();
bool FileExists(const std::string& path);

// A ini or json form, by its option value.
bool IsJsonForm(const std::string& format);
// Parses the profile in the named form; a problem raises a failure that names the source (the
// file or standard input) and the place in it.
CProfileContent ParseProfileForm(const std::string& format, const std::string& text,
                                 const std::string& source);
std::string FormatProfileForm(const std::string& format, const CProfileContent& content);

// Adds --format with the given forms, the first the default. Given before the command instead, it
// is taken when it names one of them.
CLI::Option* AddFormatOption(CLI::App& command, std::string& format,
                             std::initializer_list<std::string> forms);

} // namespace qaxutils
