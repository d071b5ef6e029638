// Where the clear text of an edit lives while the editor has it: a folder of its own that only the
// user may enter, holding one file, removed with whatever the editor left beside the file when
// the owner goes. POSIX (private_edit_folder.cpp): mode 0700 and 0600, removed also when a signal
// ends the process; SIGKILL cannot be caught, nothing else leaves it behind. Windows
// (private_edit_folder_windows.cpp): an access list that grants the user alone.
#pragma once

#include <string>

namespace qaxutils {

// How the editor ended.
struct CEditorOutcome {
    bool m_done = false; // exited with 0
    std::string m_problem;
};

class CPrivateEditFolder {
public:
    // Creates the folder under $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp, and the file in it with
    // the text. Raises a CCommandFailure when it cannot.
    CPrivateEditFolder(const std::string& fileName, const std::string& text);
    CPrivateEditFolder(const CPrivateEditFolder&) = delete;
    CPrivateEditFolder& operator=(const CPrivateEditFolder&) = delete;
    ~CPrivateEditFolder();

    const std::string& FilePath() const { return m_filePath; }

    // Runs $VISUAL, else $EDITOR, else vi (notepad.exe on Windows), on the file, through the shell
    // as editors are configured ("code --wait"). While it runs, interrupts from the terminal go to
    // the editor alone; a signal that ends this process ends the editor too and removes the folder.
    CEditorOutcome RunEditor() const;

    // Leaves the folder and its file for the user, whose edited text it holds.
    void Keep();

private:
    void Remove() noexcept;
    // Removes what was made and raises the problem.
    [[noreturn]] void Abandon(const std::string& problem);

    std::string m_folderPath;
    std::string m_filePath;
    bool m_kept = false;
};

} // namespace qaxutils
