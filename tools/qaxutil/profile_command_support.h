// What the profile commands share: the group's key option, keying, reporting, whole inputs,
// and the entries' keys in the file.
#pragma once

#include "profile/encrypted_profile.h"
#include "profile_key_source.h"
#include "tool_command_line.h"
#include "whole_profile_reading.h"

#include <memory>
#include <optional>
#include <string>

namespace qaxutils {

// The options of the profile commands, taken at every level of the command line: before the
// group, before the command or after it.
struct CProfileGroupOptions {
    CKeyChoice m_key;
    // --format given before the command; the command's own forms decide whether it is one.
    std::optional<std::string> m_format;
};

// The profile group's options and where the chosen command's action goes.
struct CProfileGroup {
    CLI::App* m_app;
    std::shared_ptr<CProfileGroupOptions> m_options;
    CCommandAction* m_chosen;
};

// Keys the profile as the choice says; a key that cannot be used is a usage error.
void KeyProfile(CEncryptedProfile& profile, const CKeyChoice& choice);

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
            return run(profile);
        });
    }

private:
    const CProfileGroup& m_group;
    CLI::App* m_app;
};

// "qaxutil profile: message" on stderr; returns 1, the exit code of a failed command.
int ReportFailure(const std::string& message);
void ReportWarning(const std::string& message);

// Reports every unreadable line on stderr; returns how many there were.
std::size_t ReportUnreadableLines(const CWholeProfile& profile);

// The whole regular file, or nullopt when it cannot be read (missing included), with why in
// *failure when given.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* failure = nullptr);
// Standard input, whole.
std::string ReadStandardInput();
bool FileExists(const std::string& path);

// A ini or json form, by its option value.
bool IsJsonForm(const std::string& format);
// Parses the profile in the named form; false with "line N: what" (or where) in *error.
bool ParseProfileForm(const std::string& format, const std::string& text, CProfileContent* content,
                      std::string* error);
std::string FormatProfileForm(const std::string& format, const CProfileContent& content);

// Adds --format with the given forms, the first the default. Given before the command instead, it
// is taken when it names one of them.
CLI::Option* AddFormatOption(CLI::App& command, std::string& format,
                             std::initializer_list<std::string> forms);

} // namespace qaxutils
