// POSIX: the private folder of an edit and the editor's run.
#include "private_edit_folder.h"

#include "child_run.h"
#include "command_failure.h"
#include "posix_file_io.h"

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
volatile pid_t g_editor = 0;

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

extern "C" void RemoveAndEnd(int signal) {
    if (g_editor > 0) {
        // Before the folder is emptied: an editor told to end may still write a recovery file
        // of the clear text.
        EndChild(g_editor);
    }
    if (g_armed != 0) {
        RemoveFolder(g_folderPath);
    }
    // Ends the process as the signal would have.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void SetHandlers(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int signal : kEndingSignals) {
        sigaction(signal, &action, nullptr);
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
    SetHandlers(RemoveAndEnd);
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
    SetHandlers(SIG_DFL);
    Fail(problem);
}

CPrivateEditFolder::~CPrivateEditFolder() {
    if (!m_kept) {
        Remove();
    }
    g_armed = 0;
    SetHandlers(SIG_DFL);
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
    // Through the shell, as editors are configured ("code --wait").
    CChildRun run;
    run.m_argv = {"/bin/sh", "-c", "exec " + editor + " \"$@\"", editor, m_filePath};
    run.m_name = "the editor '" + editor + "'";
    run.m_interruptsToChild = true;
    const CChildOutcome outcome = RunChild(run, &g_editor);
    return {outcome.m_done, outcome.m_problem};
}

} // namespace qaxutils
