// Where the clear text of an edit lives while the editor has it: a folder of its own that only the
// user may enter, holding one file, removed with whatever the editor left in it when the owner
// goes. POSIX (private_edit_folder.cpp): mode 0700 and 0600 under a parent that only the user or
// root controls, made and read through descriptors, removed also when a signal ends the process;
// one that SIGKILL leaves is marked as that process's, for the next edit to remove. Windows
// (private_edit_folder_windows.cpp): an access list that grants the user alone.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace qaxutils {

// How the editor ended.
struct CEditorOutcome {
    bool m_done = false; // exited with 0
    std::string m_problem;
};

class CPrivateEditFolder {
public:
    // Creates the folder and the file in it with the text. Raises a CCommandFailure when it
    // cannot.
    CPrivateEditFolder(const std::string& fileName, const std::string& text);
    CPrivateEditFolder(const CPrivateEditFolder&) = delete;
    CPrivateEditFolder& operator=(const CPrivateEditFolder&) = delete;
    ~CPrivateEditFolder();

    const std::string& FilePath() const { return m_filePath; }

    // Runs $VISUAL, else $EDITOR, else vi (notepad.exe on Windows), on the file, its words as
    // editors are configured ("code --wait"), never through a shell. While it runs it has the
    // terminal; a signal that ends this process ends the editor too and removes the folder.
    CEditorOutcome RunEditor() const;

    // The text that the editor left in the file; nullopt when there is no file. Raises a
    // CCommandFailure when what is read is not the file of this folder.
    std::optional<std::string> ReadEditedText() const;

    // Leaves the folder and its file for the user, whose edited text it holds, where no later
    // edit removes it.
    void Keep();

private:
    void Remove() noexcept;
    // Removes what was made and raises the problem.
    [[noreturn]] void Abandon(const std::string& problem);

    // What the platform holds of the folder while it lives (POSIX: descriptors).
    struct CHeld;
    std::unique_ptr<CHeld> m_held;
    std::string m_folderPath;
    std::string m_filePath;
    bool m_kept = false;
};

} // namespace qaxutils
