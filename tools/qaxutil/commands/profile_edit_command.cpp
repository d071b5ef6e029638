// qaxutil profile edit: the profile's ini form in the user's editor, written back on save.
#include "commands.h"
#include "file_operand.h"
#include "freed_memory.h"
#include "platform/profile_file_view.h"
#include "platform/profile_replace_transaction.h"
#include "private_edit_folder.h"
#include "profile_command_support.h"
#include "profile_content_writing.h"
#include "profile_file_lines.h"
#include "profile_ini_form.h"
#include "profile_whole_commands.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace qaxutils {

namespace {

// The editor picks its highlighting by the name's ending.
std::string EditFileName(const std::string& profile) {
    const std::string name = std::filesystem::path(profile).filename().string();
    return name.ends_with(".ini") ? name : name + ".ini";
}

// The warning of the comment lines of the edited text that the text given to the editor did not
// hold, or empty: they are not kept, and a user who wrote one should know before relying on it.
std::string DescribeNewComments(const std::string& given, const std::string& edited) {
    const auto commentLines = [](const std::string& text) {
        std::vector<std::pair<std::string_view, int>> lines;
        int number = 0;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::string_view line(text.data() + start, end - start);
            ++number;
            if (IsIniCommentLine(line)) {
                lines.emplace_back(line, number);
            }
            start = end + 1;
        }
        return lines;
    };
    std::set<std::string_view> known;
    for (const auto& [line, number] : commentLines(given)) {
        known.insert(line);
    }
    std::size_t added = 0;
    int first = 0;
    for (const auto& [line, number] : commentLines(edited)) {
        if (!known.contains(line)) {
            first = added++ == 0 ? number : first;
        }
    }
    if (added == 0) {
        return {};
    }
    return std::to_string(added) + " comment line(s) of the edited text (the first on line " +
           std::to_string(first) +
           ") are not kept: an encrypted profile has no place for clear text";
}

std::string KeptText(const CPrivateEditFolder& folder) {
    return "; nothing written, your edited text is kept in " + folder.FilePath();
}

// The state of the file that the editor's text is made from, to tell at the write-back whether
// the file changed while the editor was open. Where the platform holds the text that a whole
// read sees, that one state is kept (a whole read of the file while it lives sees it), not a copy
// of its bytes: the write-back finds the very same text when the file is unchanged. Elsewhere the
// file's bytes.
class CEditedState {
public:
    explicit CEditedState(const std::string& file) : m_view(file.c_str()) {
        const bool read = m_view.Read() != FALSE;
        m_text = m_view.Text();
        if (m_text) {
            // A view that holds a text without reading one stands for a missing file.
            m_present = read;
        } else {
            m_bytes = ReadFileIfPresent(file);
            m_present = m_bytes.has_value();
        }
    }

    bool IsPresent() const { return m_present; }

    // Whether the file, as the write transaction reads it at path, is still in this state.
    bool IsCurrent(const std::string& path, const std::string& file) const {
        if (!m_text) {
            return ReadFileIfPresent(file) == m_bytes;
        }
        CProfileFileView now(path.c_str());
        const bool present = now.Read() != FALSE;
        const std::optional<std::string_view> text = now.Text();
        if (!text) {
            Fail(DescribeUnreadFile(file, GetLastError()));
        }
        // A file written again with the same bytes still holds what was edited.
        return present == m_present && (text->data() == m_text->data() || *text == *m_text);
    }

private:
    CProfileFileView m_view;
    std::optional<std::string_view> m_text;
    std::optional<std::string> m_bytes;
    bool m_present = false;
};

struct CEditOperands {
    std::string m_file;
    bool m_allowNewKey = false;
    bool m_allowEmpty = false;
};

void EditProfile(CEncryptedProfile& profile, const CEditOperands& operands) {
    const std::string& file = operands.m_file;
    // The file as it was when its text went to the editor; none for a new profile.
    std::optional<CEditedState> state(std::in_place, file);
    CWholeProfile read;
    if (state->IsPresent()) {
        read = ReadWholeProfile(profile, file);
        if (!operands.m_allowNewKey) {
            CheckKeyReadsProfile(read, file, true);
        }
        ReportUnreadableLines(read);
    }
    // Before the user spends time on an edit that could never be saved.
    CheckMayWrite(file);
    std::string text = FormatIniProfile(read.m_content);
    if (!read.m_unreadable.empty()) {
        text += "\n# " + std::to_string(read.m_unreadable.size()) +
                " line(s) of the file that do not read under the key are not shown; they stay "
                "as they are.\n";
    }
    CPrivateEditFolder folder(EditFileName(file), text);
    const CEditorOutcome outcome = folder.RunEditor();
    if (!outcome.m_done) {
        Fail(outcome.m_problem + "; nothing written");
    }
    std::optional<std::string> edited = folder.ReadEditedText();
    if (!edited) {
        Fail("the editor left no file " + folder.FilePath() + "; nothing written");
    }
    if (*edited == text) {
        ReportNote("no change; nothing written");
        return;
    }
    // Each text is dropped once it is read, so that the large ones are not all held at once.
    const std::string newComments = DescribeNewComments(text, *edited);
    std::string().swap(text);
    // From here on a failure keeps the user's edited text.
    try {
        CProfileContent content = ParseIniProfile(*edited);
        edited.reset();
        // An emptied text is as likely an editor's or a script's slip as a wish.
        if (content.m_sections.empty() && !read.m_content.m_sections.empty() &&
            !operands.m_allowEmpty) {
            Fail("the edited text holds no entries, and writing it would empty " + file +
                 " (--allow-empty empties it)");
        }
        if (!newComments.empty()) {
            ReportWarning(newComments);
        }
        const CContentChanges changes = FindContentChanges(read.m_content, content);
        // The write-back holds the changes alone, and needs room for the file's new text.
        read.m_content = {};
        content = {};
        ReturnFreedMemory();
        // The transaction takes the writers' lock at its first access to the file, so the file
        // cannot change between this look and the replace.
        CProfileReplaceTransaction transaction(file);
        BeginWrite(transaction, file);
        if (!state->IsCurrent(transaction.Path(), file)) {
            Fail(file + " changed while the editor was open");
        }
        // Nothing else holds the state read, so that a write in place may take it over.
        state.reset();
        if (!WriteContentChanges(profile, changes, file, transaction.Path()) ||
            !transaction.Commit()) {
            Fail(DescribeFailedWrite("replace " + file, file));
        }
    } catch (const CCommandFailure& failure) {
        folder.Keep();
        Fail(failure.what() + KeptText(folder), failure.Code());
    }
}

} // namespace

void AddProfileEditCommand(const CProfileGroup& group) {
    CProfileCommand command(group, "edit",
                            "edit the profile's ini form in $VISUAL or $EDITOR; written back "
                            "in one replace of the file when saved");
    auto operands = std::make_shared<CEditOperands>();
    AddFileOperand(command.App(), "FILE", operands->m_file,
                   "the encrypted profile (made when missing)");
    AddAllowNewKeyOption(command.App(), operands->m_allowNewKey);
    command.App().add_flag("--allow-empty", operands->m_allowEmpty,
                           "write an edited text without entries, which empties the profile");
    command.SetAction([operands](CEncryptedProfile& profile) { EditProfile(profile, *operands); });
}

} // namespace qaxutils
