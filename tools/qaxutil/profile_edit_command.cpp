// qaxutil profile edit: the profile's ini form in the user's editor, written back on save.
#include "commands.h"
#include "platform/profile_transaction.h"
#include "private_edit_folder.h"
#include "profile_command_support.h"
#include "profile_content_writing.h"
#include "profile_file_lines.h"
#include "profile_ini_form.h"
#include "profile_whole_commands.h"

#include <filesystem>
#include <stdexcept>

namespace qaxutils {

namespace {

// The editor picks its highlighting by the name's ending.
std::string EditFileName(const std::string& profile) {
    const std::string name = std::filesystem::path(profile).filename().string();
    return name.ends_with(".ini") ? name : name + ".ini";
}

std::string KeptText(const CPrivateEditFolder& folder) {
    return "; nothing written, your edited text is kept in " + folder.FilePath();
}

int EditProfile(CEncryptedProfile& profile, const std::string& file) {
    // The file as it was when its text went to the editor; none for a new profile.
    std::string failure;
    const std::optional<std::string> before = ReadWholeFile(file, &failure);
    if (!before && FileExists(file)) {
        return ReportFailure("cannot read " + file + " (" + failure + ")");
    }
    CWholeProfile read;
    if (before) {
        read = ReadWholeProfile(profile, file);
        ReportUnreadableLines(read);
    }
    std::string text = FormatIniProfile(read.m_content);
    if (!read.m_unreadable.empty()) {
        text += "\n# " + std::to_string(read.m_unreadable.size()) +
                " line(s) of the file that do not read under the key are not shown; they stay "
                "as they are.\n";
    }
    std::optional<CPrivateEditFolder> folder;
    try {
        folder.emplace(EditFileName(file), text);
    } catch (const std::runtime_error& problem) {
        return ReportFailure(problem.what());
    }
    const CEditorOutcome outcome = folder->RunEditor();
    if (!outcome.m_done) {
        return ReportFailure(outcome.m_problem + "; nothing written");
    }
    const std::optional<std::string> edited = ReadWholeFile(folder->FilePath());
    if (!edited) {
        return ReportFailure("the editor left no file " + folder->FilePath() + "; nothing written");
    }
    if (*edited == text) {
        std::fprintf(stderr, "qaxutil profile: no change; nothing written\n");
        return 0;
    }
    CProfileContent content;
    std::string problem;
    if (!ParseIniProfile(*edited, &content, &problem)) {
        folder->Keep();
        return ReportFailure(problem + KeptText(*folder));
    }
    // The transaction takes the writers' lock at its first access to the file, so the file
    // cannot change between this look and the replace.
    CProfileWriteTransaction transaction(file.c_str());
    ListFileSectionNames(file);
    if (ReadWholeFile(file) != before) {
        folder->Keep();
        return ReportFailure(file + " changed while the editor was open" + KeptText(*folder));
    }
    if (!WriteContentChanges(profile, read.m_content, content, file, &problem) ||
        !transaction.Commit()) {
        folder->Keep();
        return ReportFailure((problem.empty() ? "cannot replace " + file : problem) +
                             KeptText(*folder));
    }
    return 0;
}

} // namespace

void AddProfileEditCommand(const CProfileGroup& group) {
    CProfileCommand command(group, "edit",
                            "edit the profile's ini form in $VISUAL or $EDITOR; written back "
                            "in one replace of the file when saved");
    auto file = std::make_shared<std::string>();
    AddOperand(command.App(), "FILE", *file, "the encrypted profile (made when missing)");
    command.SetAction([file](CEncryptedProfile& profile) { return EditProfile(profile, *file); });
}

} // namespace qaxutils
