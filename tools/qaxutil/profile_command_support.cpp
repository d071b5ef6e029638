#include "profile_command_support.h"

#include "platform/whole_file_read.h"
#include "profile_ini_form.h"
#include "profile_json_form.h"
#include "profile_key_source.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace qaxutils {

void KeyProfile(CEncryptedProfile& profile, const std::optional<std::string>& keyFile) {
    std::string problem;
    const std::optional<std::string_view> path =
        keyFile ? std::optional<std::string_view>(*keyFile) : std::nullopt;
    if (!KeyProfileHolder(profile.m_cipherHolder, path, &problem)) {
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
    return command.add_option("--format", format, "the form of the text")
        ->check(CLI::IsMember(std::vector<std::string>(forms)))
        ->capture_default_str();
}

} // namespace qaxutils
