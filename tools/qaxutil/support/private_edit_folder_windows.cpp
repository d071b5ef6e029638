// Windows: the private folder of an edit, made under the user's temporary folder with an access
// list that grants the user alone and passes that on to whatever the editor makes in it; and the
// editor's run.
#include "command_failure.h"
#include "editor_command.h"
#include "new_key_file.h"
#include "owner_only_security.h"
#include "platform/windows/disk_file_read.h"
#include "private_edit_folder.h"
#include "profile_command_support.h"
#include "text_escapes.h"
#include "windows_error_text.h"
#include "windows_user_program.h"

namespace qaxutils {

namespace {

// Removes the folder with everything in it: editors leave backup and recovery files of the clear
// text beside the file, also in folders of their own. A link inside is removed, never followed.
void RemoveTree(const std::string& folder) noexcept {
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") {
                continue;
            }
            const std::string path = folder + "\\" + name;
            const DWORD attributes = found.dwFileAttributes;
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                DeleteFileA(path.c_str());
            } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
                RemoveDirectoryA(path.c_str());
            } else {
                RemoveTree(path);
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

std::string TemporaryRoot() {
    char root[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof root, root);
    if (length == 0 || length >= sizeof root) {
        Fail(WithWindowsError("cannot find the user's temporary folder"));
    }
    std::string folder(root, length);
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
        folder.pop_back();
    }
    return folder;
}

// A name that nobody can guess: 64 bits from the system's random source.
std::string RandomSuffix() {
    unsigned char bytes[8] = {};
    const std::string problem = TakeRandomBytes(bytes, sizeof bytes);
    if (!problem.empty()) {
        Fail(problem);
    }
    return FormatHexBytes(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

} // namespace

// The folder is known by its path alone.
struct CPrivateEditFolder::CHeld {};

CPrivateEditFolder::CPrivateEditFolder(const std::string& fileName, const std::string& text) {
    COwnerOnlySecurity security;
    if (!security.Build(COwnerOnlySecurity::EInheritance::kPassedOn)) {
        Fail(WithWindowsError("cannot make an access list that keeps others out"));
    }
    const std::string root = TemporaryRoot();
    // Another name is drawn for one that is taken: a folder made first by someone else is never
    // used.
    for (int tries = 0; m_folderPath.empty(); ++tries) {
        const std::string folder = root + "\\qaxutil-edit-" + RandomSuffix();
        if (CreateDirectoryA(folder.c_str(), security.Attributes())) {
            m_folderPath = folder;
        } else if (GetLastError() != ERROR_ALREADY_EXISTS || tries == 10) {
            Fail(WithWindowsError("cannot make a private folder in " + root));
        }
    }
    m_filePath = m_folderPath + "\\" + fileName;
    const HANDLE opened = CreateFileA(m_filePath.c_str(), GENERIC_WRITE, 0, security.Attributes(),
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        Abandon(WithWindowsError("cannot make " + m_filePath));
    }
    const windows::CHandleOwner file(opened);
    DWORD written = 0;
    if (!WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size()) {
        Abandon(WithWindowsError("cannot write " + m_filePath));
    }
}

void CPrivateEditFolder::Abandon(const std::string& problem) {
    Remove();
    Fail(problem);
}

CPrivateEditFolder::~CPrivateEditFolder() {
    if (!m_kept) {
        Remove();
    }
}

void CPrivateEditFolder::Remove() noexcept {
    RemoveTree(m_folderPath);
}

void CPrivateEditFolder::Keep() {
    m_kept = true;
}

std::optional<std::string> CPrivateEditFolder::ReadEditedText() const {
    return ReadFileIfPresent(m_filePath);
}

CEditorOutcome CPrivateEditFolder::RunEditor() const {
    const std::string editor = EditorCommand("notepad.exe");
    const std::string name = "the editor '" + editor + "'";
    // The editor reads its own command line; a path in quotes is one word to it, and a file's
    // name holds no quote.
    const CUserProgramRun run =
        RunWindowsProgram(name, editor + " \"" + m_filePath + "\"", CWindowsProgramStart());
    return {run.m_done, run.m_problem};
}

} // namespace qaxutils
