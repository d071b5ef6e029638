// POSIX: the private folder of an edit and the editor's run.
#include "private_edit_folder.h"

#include "command_failure.h"
#include "command_words.h"
#include "descriptor_tree_removal.h"
#include "edit_folder_place.h"
#include "editor_command.h"
#include "platform/posix/kernel/regular_file_read.h"
#include "posix_file_io.h"
#include "user_program.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qaxutils {

namespace {

// What the signal handler removes: the parent's descriptor and the folder's name in a fixed
// buffer, since a handler may not allocate.
volatile int g_parent = -1;
char g_folderName[NAME_MAX + 1];
volatile std::sig_atomic_t g_armed = 0;

// Run by an ending signal after the editor has ended: an editor told to end may still write a
// recovery file of the clear text.
void RemoveArmedFolder() noexcept {
    if (g_armed != 0) {
        RemoveTreeAt(g_parent, g_folderName);
    }
}

// The flag falls first, so that a handler still installed at that moment removes nothing.
void Disarm() noexcept {
    g_armed = 0;
    SetEndingCleanup(nullptr);
}

} // namespace

struct CPrivateEditFolder::CHeld {
    CEditFolderParent m_parent;
    std::string m_name;
    std::string m_fileName;
    posix::CFileDescriptor m_folder;
    // The folder's identity as it was made; ReadEditedText compares it with what the name leads to
    // after the editor ran.
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

// A constructor that throws gets no destructor call. Failures before mkdirat therefore just raise,
// as there is nothing to remove, while those after it go through Abandon, which cleans up first.
CPrivateEditFolder::CPrivateEditFolder(const std::string& fileName, const std::string& text)
    : m_held(new CHeld{ChooseEditFolderParent(), NewEditFolderName(), fileName, {}, 0, 0}) {
    CHeld& held = *m_held;
    RemoveEditLeftovers(held.m_parent);
    const int parent = held.m_parent.m_folder.Get();
    m_folderPath = held.m_parent.m_path + "/" + held.m_name;
    m_filePath = m_folderPath + "/" + fileName;
    // Also guards the memcpy below: with a NAME_MAX of 255 the buffer has 256 bytes, so a name of
    // 255 still fits with its ending null.
    if (held.m_name.size() >= sizeof g_folderName || m_filePath.size() >= PATH_MAX) {
        Fail("the private folder's path is too long: " + m_filePath);
    }
    // mkdirat fails on any name that exists, a link included, so a folder made by someone else is
    // never taken over.
    if (mkdirat(parent, held.m_name.c_str(), 0700) != 0) {
        Fail(WithErrno("cannot make a private folder in " + held.m_parent.m_path));
    }
    std::memcpy(g_folderName, held.m_name.c_str(), held.m_name.size() + 1);
    g_parent = parent;
    // Raised only after the name and the parent are in place, since the handler reads both once it
    // sees the flag.
    g_armed = 1;
    SetEndingCleanup(RemoveArmedFolder);
    // The file is made and read through this descriptor, so swapping the folder at its path cannot
    // redirect either step. O_NOFOLLOW refuses a link put at the name since mkdirat, and O_CLOEXEC
    // keeps the descriptor from the editor.
    held.m_folder.Reset(
        openat(parent, held.m_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!held.m_folder.IsOpen() || fstat(held.m_folder.Get(), &status) != 0) {
        Abandon(WithErrno("cannot open " + m_folderPath));
    }
    held.m_device = status.st_dev;
    held.m_inode = status.st_ino;
    posix::CFileDescriptor file(openat(held.m_folder.Get(), fileName.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.IsOpen()) {
        Abandon(WithErrno("cannot make " + m_filePath));
    }
    const bool written = WriteAll(file.Get(), text);
    // A failed write's errno is put into words before Close can change it. Close stands first in
    // the test below, so it runs whether or not the write succeeded.
    const std::string problem = WithErrno("cannot write " + m_filePath);
    if (file.Close() != 0 || !written) {
        Abandon(problem);
    }
}

void CPrivateEditFolder::Abandon(const std::string& problem) {
    // Removal comes before disarming, so a signal that arrives in between still finds the handler
    // ready to remove the folder. The destructor keeps the same order.
    Remove();
    Disarm();
    Fail(problem);
}

CPrivateEditFolder::~CPrivateEditFolder() {
    if (!m_kept) {
        Remove();
    }
    Disarm();
}

void CPrivateEditFolder::Remove() noexcept {
    RemoveTreeAt(m_held->m_parent.m_folder.Get(), m_held->m_name.c_str());
}

void CPrivateEditFolder::Keep() {
    CHeld& held = *m_held;
    const std::string kept = KeptEditFolderName(held.m_name);
    const int parent = held.m_parent.m_folder.Get();
    // After the rename the handler's buffer still holds the old name, so a signal before Disarm no
    // longer reaches the kept folder. If the rename fails, the folder stays under its old name,
    // the paths stay true, and it is kept all the same.
    if (renameat(parent, held.m_name.c_str(), parent, kept.c_str()) == 0) {
        held.m_name = kept;
        m_folderPath = held.m_parent.m_path + "/" + held.m_name;
        m_filePath = m_folderPath + "/" + held.m_fileName;
    }
    m_kept = true;
    Disarm();
}

CEditorOutcome CPrivateEditFolder::RunEditor() const {
    const std::string editor = EditorCommand("vi");
    const std::string name = "the editor '" + editor + "'";
    // Words as editors are configured ("code --wait"), without a shell.
    std::optional<std::vector<std::string>> words = SplitCommandWords(editor);
    if (!words || words->empty()) {
        return {false, name + " is no command (an empty one, or a quote not closed)"};
    }
    // Added after the split, so a path with spaces stays one word: "code --wait" becomes three
    // words, the last being the path.
    words->push_back(m_filePath);
    posix::CProgramStart start;
    start.m_handTerminal = true;
    const CUserProgramRun run = RunUserProgram(name, *words, start);
    return {run.m_done, run.m_problem};
}

std::optional<std::string> CPrivateEditFolder::ReadEditedText() const {
    // The editor wrote by the path: it must still lead to the folder that is read here.
    const CHeld& held = *m_held;
    struct stat atPath {};
    // A link at the name is examined itself, not followed, so it cannot pass for the folder by
    // pointing to it.
    if (fstatat(held.m_parent.m_folder.Get(), held.m_name.c_str(), &atPath, AT_SYMLINK_NOFOLLOW) !=
            0 ||
        atPath.st_dev != held.m_device || atPath.st_ino != held.m_inode) {
        Fail("the private folder " + m_folderPath +
             " was replaced while the editor was open; nothing written");
    }
    // O_NONBLOCK keeps the open from waiting for a writer if the name now belongs to a pipe; the
    // type test below then refuses it.
    posix::CFileDescriptor file(openat(held.m_folder.Get(), held.m_fileName.c_str(),
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // Only a missing file counts as no text; any other failure to open is raised below.
    if (!file.IsOpen() && errno == ENOENT) {
        return std::nullopt;
    }
    struct stat status {};
    if (!file.IsOpen() || fstat(file.Get(), &status) != 0) {
        Fail(WithErrno("cannot read " + m_filePath) + "; nothing written");
    }
    // The test is made on the open descriptor, so it holds for the very file that is read. The
    // file's inode is not compared, which lets an editor save by putting a new file in place of
    // the old. Mode 0644 passes; 0664 is refused for its group write bit.
    if (!S_ISREG(status.st_mode) || status.st_uid != geteuid() || status.st_nlink != 1 ||
        (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        Fail(m_filePath + " is no longer a file of yours that only you may write; nothing written");
    }
    // As large as a profile may be.
    posix::CRegularFileRead read = posix::ReadOpenRegularFile(file, status, UINT32_MAX);
    if (read.m_error != 0) {
        Fail(WithErrno("cannot read " + m_filePath, read.m_error) + "; nothing written");
    }
    return std::move(read.m_bytes);
}

} // namespace qaxutils
