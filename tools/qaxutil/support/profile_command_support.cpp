/*
 * Gives the profile commands their common steps: checking that a key fits a profile, starting and
 * landing a write, reading inputs whole, and turning text into profile content and back. A writing
 * command begins its transaction first, so that a write that cannot land fails before any reading,
 * then checks the key, and commits last. Problems leave through Fail as command failures with
 * their reason in words, so callers need not test results for errors. The --format option settles
 * the form's name during the parse, and the parsing and formatting functions later choose by that
 * name.
 */
#include "profile_command_support.h"

#include "platform/whole_file_read.h"
#include "profile_ini_form.h"
#include "profile_json_form.h"
#include "profile_key_source.h"
#include "status/status_form.h"
#include "status_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace qaxutils {

std::string KeyProfile(CEncryptedProfile& profile, const CKeyChoice& choice) {
    return KeyProfileHolder(profile.m_cipherHolder, choice);
}

namespace {
// The advice about --allow-new-key is added only for a write, since a read has no such choice.
[[noreturn]] void FailNotUnderKey(const std::string& file, bool writing) {
    Fail("no line of " + file +
             " reads under this key: is it the key the profile was written under?" +
             (writing ? " Nothing written; --allow-new-key writes under this key all the same, "
                        "leaving the profile's lines under two keys"
                      : ""),
         EExitCode::NotUnderKey);
}
} // namespace

CLI::Option* AddAllowNewKeyOption(CLI::App& command, bool& allowNewKey) {
    return command.add_flag("--allow-new-key", allowNewKey,
                            "write under this key even when none of the profile's lines reads "
                            "under it (they stay under theirs)");
}

void CheckKeyReadsProfile(CEncryptedProfile& profile, const std::string& file, bool writing) {
    CheckKeyReadsProfile(profile, file, file, writing);
}

// The path is what gets read, while file is the name the user knows and the message shows; in a
// transaction the two may differ.
void CheckKeyReadsProfile(CEncryptedProfile& profile, const std::string& path,
                          const std::string& file, bool writing) {
    if (NoLineReadsUnderKey(profile, path)) {
        FailNotUnderKey(file, writing);
    }
}

void CheckKeyReadsProfile(const CWholeProfile& read, const std::string& file, bool writing) {
    // Both parts are needed: a profile without any entries has no sections read either, yet fits
    // every key, and one section that reads is enough to accept the key even beside unreadable
    // lines.
    if (read.m_sectionsRead == 0 && !read.m_unreadable.empty()) {
        FailNotUnderKey(file, writing);
    }
}

std::string DescribeWriteError(DWORD error, const std::string& file) {
    const std::string status = DescribeStatus(StatusFromWin32Error(static_cast<LONG>(error)));
    const std::string barrier = FindWriteBarrier(error, file);
    // A barrier found on the file itself says more than the error code, so it takes the place of
    // the general wording below.
    if (!barrier.empty()) {
        return barrier + ": " + status;
    }
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return "this user may not write it: " + status;
    case ERROR_NOT_SUPPORTED:
        return "it has other hard links, from which a replace of the file would part it: " + status;
    case ERROR_SHARING_VIOLATION:
        return "another writer held its lock for the whole wait: " + status;
    case ERROR_PATH_NOT_FOUND:
        return "its folder is missing: " + status;
    case ERROR_DISK_FULL:
        return "the file system is full, or the file would be larger than this user may write: " +
               status;
    default:
        return status;
    }
}

// Takes the last error itself, so it must be called straight after the step that failed, before
// another system call can change it.
std::string DescribeFailedWrite(const std::string& what, const std::string& file) {
    return "cannot " + what + " (" + DescribeWriteError(GetLastError(), file) + ")";
}

void BeginWrite(CProfileReplaceTransaction& transaction, const std::string& file) {
    if (!transaction.Begin()) {
        Fail(DescribeFailedWrite("write " + file, file) + "; nothing written");
    }
}

void CommitWrite(CProfileReplaceTransaction& transaction, const std::string& file) {
    if (!transaction.Commit()) {
        Fail(DescribeFailedWrite("replace " + file, file) + "; nothing written");
    }
}

void CheckMayWrite(const std::string& file) {
    // The transaction is local, so it ends with this check and the real write later needs one of
    // its own.
    CProfileReplaceTransaction check(file, CProfileReplaceTransaction::EMode::kCheckOnly);
    BeginWrite(check, file);
}

std::size_t ReportUnreadableLines(const CWholeProfile& profile) {
    for (const CUnreadableLine& line : profile.m_unreadable) {
        ReportWarning(DescribeUnreadableLine(line));
    }
    return profile.m_unreadable.size();
}

std::string ReadWholeFile(const std::string& path) {
    // As large as a profile may be; never a device, a pipe or a folder, never a wait.
    CWholeFileRead read = ReadWholeRegularFile(path, UINT32_MAX);
    if (!read.m_bytes) {
        Fail("cannot read " + path + " (" + read.m_failure + ")");
    }
    return std::move(*read.m_bytes);
}

// A file that is there but cannot be read still fails in ReadWholeFile; it is not reported as
// absent.
std::optional<std::string> ReadFileIfPresent(const std::string& path) {
    if (!FileExists(path)) {
        return std::nullopt;
    }
    return ReadWholeFile(path);
}

std::string ReadStandardInput() {
    std::string text;
    char chunk[65536];
    std::size_t got = 0;
    // fread returns 0 at the end and on an error alike, so ferror below tells them apart. An input
    // of 70000 bytes arrives as 65536 and then 4464.
    while ((got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) {
        // Grows as std::string grows; exhausted memory raises, never a text cut short.
        text.append(chunk, got);
    }
    if (std::ferror(stdin)) {
        Fail(std::string("cannot read standard input (") + std::strerror(errno) + ")");
    }
    return text;
}

bool FileExists(const std::string& path) {
    std::error_code error;
    // The overload with an error code does not throw for a path that cannot be examined; it
    // returns false, so such a path counts as not there.
    return std::filesystem::exists(path, error);
}

bool IsJsonForm(const std::string& format) {
    // Every name other than "json" is handled as ini by the callers here, so the name must have
    // been checked before, as AddFormatOption does.
    return format == "json";
}

CProfileContent ParseProfileForm(const std::string& format, const std::string& text,
                                 const std::string& source) {
    // An empty input holds no entries in either form, so that it meets the same rules.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        return {};
    }
    try {
        return IsJsonForm(format) ? ParseJsonProfile(text) : ParseIniProfile(text);
    } catch (const CCommandFailure& problem) {
        // The failure is raised again with the source in front and its exit code kept.
        Fail(source + ": " + problem.what() + "; nothing written", problem.Code());
    }
}

std::string FormatProfileForm(const std::string& format, const CProfileContent& content) {
    return IsJsonForm(format) ? FormatJsonProfile(content) : FormatIniProfile(content);
}

CLI::Option* AddFormatOption(CLI::App& command, std::string& format,
                             std::initializer_list<std::string> forms) {
    // The list must not be empty, as its first form is read here. The callback below holds
    // references to format and command, so both must live until the parse is over; the names are
    // copied, since the list's own storage may end with the call.
    format = *forms.begin();
    const std::vector<std::string> names(forms);
    CLI::Option* own = command.add_option("--format", format, "the form of the text")
                           ->check(CLI::IsMember(names))
                           ->capture_default_str();
    // The command's parse ends after any --format given before it, which the root took.
    command.parse_complete_callback([&command, own, &format, names] {
        // Climbs to the top of the command line: for a command inside a group that is two steps,
        // to the group and then to the root.
        const CLI::App* root = &command;
        while (root->get_parent() != nullptr) {
            root = root->get_parent();
        }
        const CLI::Option* given = root->get_option_no_throw("--format");
        // The command's own --format wins over one given before it, and without either the default
        // set above stays.
        if (own->count() != 0 || given == nullptr || given->count() == 0) {
            return;
        }
        const std::string value = given->as<std::string>();
        // The root's value has not passed this command's IsMember check, so it is compared with
        // the forms here. Throwing the library's ValidationError makes a wrong form a parse error,
        // like one given after the command.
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
