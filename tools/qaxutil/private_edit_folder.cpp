// POSIX: the private folder of an edit and the editor's run.
#include "private_edit_folder.h"

#include "command_failure.h"
#include "command_words.h"
#include "posix_file_io.h"
#include "user_program.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qaxutils {

namespace {

// What the signal handler removes: a fixed buffer, since a handler may not allocate.
char g_folderPath[PATH_MAX];
volatile std::sig_atomic_t g_armed = 0;

bool IsDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Removes the folder with everything in it, with calls that a signal handler may make: editors
// leave backup, swap and recovery files of the clear text beside the file.
void RemoveFolder(const char* folder) noexcept {
    const int descriptor = open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor >= 0) {
        alignas(dirent64) char entries[4096];
        // Removing entries while the folder is read may hide others from that reading: read it
        // again until a reading removes nothing.
        for (bool removed = true; removed;) {
            removed = false;
            lseek(descriptor, 0, SEEK_SET);
            ssize_t count = 0;
            while ((count = getdents64(descriptor, entries, sizeof entries)) > 0) {
                for (ssize_t offset = 0; offset < count;) {
                    const auto* entry = reinterpret_cast<const dirent64*>(entries + offset);
                    offset += entry->d_reclen;
                    if (!IsDotEntry(entry->d_name) &&
                        (unlinkat(descriptor, entry->d_name, 0) == 0 ||
                         unlinkat(descriptor, entry->d_name, AT_REMOVEDIR) == 0)) {
                        removed = true;
                    }
                }
            }
        }
        close(descriptor);
    }
    rmdir(folder);
}

// Run by an ending signal after the editor has ended: an editor told to end may still write a
// recovery file of the clear text.
void RemoveArmedFolder() noexcept {
    if (g_armed != 0) {
        RemoveFolder(g_folderPath);
    }
}

std::string TemporaryRoot() {
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] == '/') {
            return value;
        }
    }
    return "/tmp";
}

std::string EditorCommand() {
    for (const char* name : {"VISUAL", "EDITOR"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            return value;
        }
    }
    return "vi";
}

} // namespace

CPrivateEditFolder::CPrivateEditFolder(const std::string& fileName, const std::string& text) {
    std::string pattern = TemporaryRoot() + "/qaxutil-edit-XXXXXX";
    // mkdtemp makes the folder with mode 0700 under a name nobody can guess.
    if (mkdtemp(pattern.data()) == nullptr) {
        Fail(WithErrno("cannot make a private folder in " + TemporaryRoot()));
    }
    m_folderPath = pattern;
    m_filePath = m_folderPath + "/" + fileName;
    if (m_folderPath.size() >= sizeof g_folderPath || m_filePath.size() >= PATH_MAX) {
        rmdir(m_folderPath.c_str());
        Fail("the private folder's path is too long: " + m_filePath);
    }
    std::memcpy(g_folderPath, m_folderPath.c_str(), m_folderPath.size() + 1);
    g_armed = 1;
    SetEndingCleanup(RemoveArmedFolder);
    const int descriptor =
        open(m_filePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        Abandon(WithErrno("cannot make " + m_filePath));
    }
    const bool written = WriteAll(descriptor, text);
    const std::string problem = WithErrno("cannot write " + m_filePath);
    if (close(descriptor) != 0 || !written) {
        Abandon(problem);
    }
}

void CPrivateEditFolder::Abandon(const std::string& problem) {
    Remove();
    g_armed = 0;
    SetEndingCleanup(nullptr);
    Fail(problem);
}

CPrivateEditFolder::~CPrivateEditFolder() {
    if (!m_kept) {
        Remove();
    }
    g_armed = 0;
    SetEndingCleanup(nullptr);
}

void CPrivateEditFolder::Remove() noexcept {
    RemoveFolder(m_folderPath.c_str());
}

void CPrivateEditFolder::Keep() {
    m_kept = true;
    g_armed = 0;
}

CEditorOutcome CPrivateEditFolder::RunEditor() const {
    const std::string editor = EditorCommand();
    const std::string name = "the editor '" + editor + "'";
    // Words as editors are configured ("code --wait"), without a shell.
    std::optional<std::vector<std::string>> words = SplitCommandWords(editor);
    if (!words || words->empty()) {
        return {false, name + " is no command (an empty one, or a quote not closed)"};
    }
    words->push_back(m_filePath);
    posix::CProgramStart start;
    start.m_handTerminal = true;
    const CUserProgramRun run = RunUserProgram(name, *words, start);
    return {run.m_done, run.m_problem};
}

} // namespace qaxutils
