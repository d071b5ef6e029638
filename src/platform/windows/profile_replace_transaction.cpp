// Windows: the system writes a profile at once, so the writes go to a private copy beside the
// file, which Commit puts in the file's place in one step. The tool alone links this: the DLL's
// entry writes stay on the file itself.
#include "platform/profile_replace_transaction.h"

namespace qaxutils {

namespace {

// A handle closed at the end of its scope.
class CFileHandle {
public:
    explicit CFileHandle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
    ~CFileHandle() { Close(); }

    CFileHandle& operator=(HANDLE handle) {
        Close();
        m_handle = handle;
        return *this;
    }
    HANDLE Get() const { return m_handle; }
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    void Close() {
        if (IsOpen()) {
            CloseHandle(m_handle);
            m_handle = INVALID_HANDLE_VALUE;
        }
    }

private:
    HANDLE m_handle;
};

HANDLE OpenFile(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
    return CreateFileA(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// The folder of the path as the calls spell it, "." for a bare name.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) {
        return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string(".");
    }
    return path.substr(0, slash + 1);
}

// The file's bytes from where the handle stands.
BOOL ReadRest(HANDLE from, std::string& bytes) {
    char buffer[16384];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(from, buffer, sizeof buffer, &read, nullptr)) {
            return FALSE;
        }
        if (read == 0) {
            return TRUE;
        }
        bytes.append(buffer, read);
    }
}

BOOL WriteAll(HANDLE to, const std::string& bytes) {
    DWORD written = 0;
    return WriteFile(to, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

} // namespace

struct CProfileReplaceTransaction::CState {
    std::string m_file;
    EMode m_mode;
    std::string m_copy;
    // Open on the file from Begin to the replace: readers may share it, writers may not, so that
    // no other write is lost under the copy.
    CFileHandle m_guard;
    bool m_existed = false;
    bool m_begun = false;

    // Deletes the copy, keeping the last error of what failed before.
    void DeleteCopy() {
        if (!m_copy.empty()) {
            const DWORD error = GetLastError();
            DeleteFileA(m_copy.c_str());
            m_copy.clear();
            SetLastError(error);
        }
    }

    BOOL MakeCopy() {
        char copy[MAX_PATH] = {};
        // Created exclusively, in the file's folder so that the replace is a rename there.
        if (GetTempFileNameA(FolderOf(m_file).c_str(), "qax", 0, copy) == 0) {
            return FALSE;
        }
        m_copy = copy;
        // The read-only attribute refuses every writer, also where the open below would pass it
        // (Wine maps it to mode bits, which its superuser passes).
        const DWORD attributes = GetFileAttributesA(m_file.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // The right to write the file, checked before anything is read.
        CFileHandle writable(
            OpenFile(m_file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
        if (!writable.IsOpen() && GetLastError() != ERROR_FILE_NOT_FOUND) {
            return FALSE;
        }
        m_existed = writable.IsOpen();
        writable.Close();
        if (!m_existed) {
            return TRUE;
        }
        m_guard = OpenFile(m_file, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
        CFileHandle target(OpenFile(m_copy, GENERIC_WRITE, 0, TRUNCATE_EXISTING));
        std::string bytes;
        return m_guard.IsOpen() && target.IsOpen() && ReadRest(m_guard.Get(), bytes) &&
               WriteAll(target.Get(), bytes) && FlushFileBuffers(target.Get());
    }

    BOOL Replace() {
        // What the profile calls wrote reaches the disk before the copy takes the file's name.
        CFileHandle written(OpenFile(m_copy, GENERIC_WRITE, 0, OPEN_EXISTING));
        if (!written.IsOpen() || !FlushFileBuffers(written.Get())) {
            return FALSE;
        }
        const DWORD size = GetFileSize(written.Get(), nullptr);
        written.Close();
        m_guard.Close();
        // A profile that nothing was written into is not created.
        if (!m_existed && size == 0) {
            return TRUE;
        }
        // A file that appeared meanwhile is another writer's, and stays.
        const BOOL moved =
            m_existed ? ReplaceFileA(m_file.c_str(), m_copy.c_str(), nullptr, 0, nullptr, nullptr)
                      : MoveFileExA(m_copy.c_str(), m_file.c_str(), MOVEFILE_WRITE_THROUGH);
        if (moved) {
            // The copy has the file's name now.
            m_copy.clear();
        }
        return moved;
    }
};

CProfileReplaceTransaction::CProfileReplaceTransaction(const std::string& path, EMode mode)
    : m_state(new CState{path, mode, {}, CFileHandle(), false, false}) {}

CProfileReplaceTransaction::~CProfileReplaceTransaction() {
    m_state->m_guard.Close();
    m_state->DeleteCopy();
}

BOOL CProfileReplaceTransaction::Begin() {
    if (m_state->m_begun) {
        return !m_state->m_copy.empty();
    }
    m_state->m_begun = true;
    if (m_state->MakeCopy()) {
        return TRUE;
    }
    m_state->m_guard.Close();
    m_state->DeleteCopy();
    return FALSE;
}

const std::string& CProfileReplaceTransaction::Path() const {
    return m_state->m_copy;
}

BOOL CProfileReplaceTransaction::Commit() {
    if (!Begin()) {
        return FALSE;
    }
    const BOOL replaced = m_state->m_mode == EMode::kCheckOnly || m_state->Replace();
    m_state->m_guard.Close();
    m_state->DeleteCopy();
    return replaced;
}

} // namespace qaxutils
