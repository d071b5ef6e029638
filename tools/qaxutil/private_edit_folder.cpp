// POSIX: the private folder of an edit and the editor's run.
#include "private_edit_folder.h"

#include "command_failure.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qaxutils {

namespace {
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

// What the signal handler removes: a fixed buffer, since a handler may not allocate.
char g_folderPath[PATH_MAX];
volatile std::sig_atomic_t g_armed = 0;
volatile pid_t g_editor = 0;

// Ends the editor, within a bound, before the folder is emptied: an editor that is told to end
// may still write a recovery file of the clear text.
void EndEditor(pid_t editor) {
    kill(editor, SIGTERM);
    constexpr timespec kPause{0, 10'000'000};
    for (int pause = 0; pause < 200; ++pause) {
        if (waitpid(editor, nullptr, WNOHANG) != 0) {
            return;
        }
        nanosleep(&kPause, nullptr);
    }
    kill(editor, SIGKILL);
    waitpid(editor, nullptr, 0);
}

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
        EndEditor(g_editor);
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

bool WriteAll(int descriptor, const std::string& text) {
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t count = write(descriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno != EINTR) {
            return false;
        }
        written += count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    return true;
}

std::string WithErrno(const std::string& what) {
    return what + ": " + std::strerror(errno);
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
    const std::string script = "exec " + editor + " \"$@\"";
    // Blocked until the child has its own dispositions: a signal there must not run our
    // handler, which would remove the folder under the editor.
    sigset_t ending;
    sigset_t previous;
    sigemptyset(&ending);
    for (const int signal : kEndingSignals) {
        sigaddset(&ending, signal);
    }
    sigprocmask(SIG_BLOCK, &ending, &previous);
    const pid_t child = fork();
    if (child == 0) {
        SetHandlers(SIG_DFL);
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        execl("/bin/sh", "sh", "-c", script.c_str(), editor.c_str(), m_filePath.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    CEditorOutcome outcome;
    if (child < 0) {
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        outcome.m_problem = WithErrno("cannot start the editor");
        return outcome;
    }
    g_editor = child;
    // The terminal's interrupt and quit reach the editor, which decides what they mean.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction savedInterrupt {};
    struct sigaction savedQuit {};
    sigaction(SIGINT, &ignore, &savedInterrupt);
    sigaction(SIGQUIT, &ignore, &savedQuit);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    int status = 0;
    pid_t waited = 0;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    g_editor = 0;
    sigaction(SIGINT, &savedInterrupt, nullptr);
    sigaction(SIGQUIT, &savedQuit, nullptr);
    if (waited < 0) {
        outcome.m_problem = WithErrno("cannot wait for the editor");
    } else if (WIFSIGNALED(status)) {
        outcome.m_problem =
            "the editor '" + editor + "' was ended by signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        outcome.m_problem =
            "the editor '" + editor + "' exited with " + std::to_string(WEXITSTATUS(status));
    } else {
        outcome.m_done = true;
    }
    return outcome;
}

} // namespace qaxutils
