#include "profile_command_support.h"

#include "platform/whole_file_read.h"
#include "profile_ini_form.h"
#include "profile_json_form.h"
#include "profile_key_source.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace qaxutils {

void KeyProfile(CEncryptedProfile& profile, const CKeyChoice& choice) {
    std::string problem;
    if (!KeyProfileHolder(profile.m_cipherHolder, choice, &problem)) {
        FailUsage(problem);
    }
}

int ReportFailure(const std::string& message) {
    std::fprintf(stderr, "qaxutil profile: %s\n", message.c_str());
    return 1;
}

void ReportWarning(const std::string& message) {
    std::fprintf(stderr, "qaxutil profile: warning: %s\n", message.c_str());
}

std::size_t ReportUnreadableLines(const CWholeProfile& profile) {
    for (const CUnreadableLine& line : profile.m_unreadable) {
        ReportFailure(DescribeUnreadableLine(line));
    }
    if (!profile.m_unreadable.empty() && profile.m_content.m_sections.empty()) {
        ReportFailure("no line reads under this key: is it the key the profile was written under?");
    }
    return profile.m_unreadable.size();
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* failure) {
    // As large as a profile may be; never a device, a pipe or a folder, never a wait.
    CWholeFileRead read = ReadWholeRegularFile(path, UINT32_MAX);
    if (!read.m_bytes && failure != nullptr) {
        *failure = read.m_failure;
    }
    return std::move(read.m_bytes);
}

std::string ReadStandardInput() {
    std::ostringstream text;
    text << std::cin.rdbuf();
    return std::move(text).str();
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool IsJsonForm(const std::string& format) {
    return format == "json";
}

bool ParseProfileForm(const std::string& format, const std::string& text, CProfileContent* content,
                      std::string* error) {
    return IsJsonForm(format) ? ParseJsonProfile(text, content, error)
                              : ParseIniProfile(text, content, error);
}

std::string FormatProfileForm(const std::string& format, const CProfileContent& content) {
    return IsJsonForm(format) ? FormatJsonProfile(content) : FormatIniProfile(content);
}

CLI::Option* AddFormatOption(CLI::App& command, std::string& format,
                             std::initializer_list<std::string> forms) {
    format = *forms.begin();
    const std::vector<std::string> names(forms);
    CLI::Option* own = command.add_option("--format", format, "the form of the text")
                           ->check(CLI::IsMember(names))
                           ->capture_default_str();
    // The command's parse ends after any --format given before it, which the root took.
    command.parse_complete_callback([&command, own, &format, names] {
        const CLI::App* root = &command;
        while (root->get_parent() != nullptr) {
            root = root->get_parent();
        }
        const CLI::Option* given = root->get_option_no_throw("--format");
        if (own->count() != 0 || given == nullptr || given->count() == 0) {
            return;
        }
        const std::string value = given->as<std::string>();
        if (std::find(names.begin(), names.end(), value) == names.end()) {
            throw CLI::ValidationError("--format", "'" + value + "' is not a form of '" +
                                                       command.get_name() + "' (" +
                                                       CLI::detail::join(names, ", ") + ")");
        }
        format = value;
    });
    return own;
}

} // namespace qaxutils
