// POSIX: read views and write transactions of one thread on private-profile files.
#include "platform/posix/profile/engine/profile_scope.h"

#include "platform/posix/kernel/win32_error_from_errno.h"
#include "platform/posix/profile/engine/profile_cache.h"
#include "platform/posix/profile/engine/profile_file_form.h"
#include "platform/posix/profile/engine/profile_file_replace.h"
#include "platform/posix/profile/engine/profile_loader.h"
#include "platform/posix/profile/engine/profile_update.h"
#include "platform/posix/profile/engine/profile_write_target.h"
#include "platform/win32.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <vector>

namespace qaxutils::profile_engine {

namespace {

// Innermost last. A thread rarely holds more than two.
thread_local std::vector<CProfileScope*> t_scopes;

} // namespace

CProfileScope::CProfileScope(const char* path, Kind kind, bool checkOnly)
    : m_path(path), m_kind(kind), m_checkOnly(checkOnly) {
    t_scopes.push_back(this);
    m_registered = true;
}

CProfileScope::~CProfileScope() {
    Unregister();
}

void CProfileScope::Unregister() {
    if (m_registered) {
        t_scopes.erase(std::find(t_scopes.begin(), t_scopes.end(), this));
        m_registered = false;
    }
}

CProfileScope* CProfileScope::Find(const char* path) {
    for (auto scope = t_scopes.rbegin(); scope != t_scopes.rend(); ++scope) {
        if ((*scope)->m_path == path) {
            return *scope;
        }
    }
    return nullptr;
}

void CProfileScope::SetError(int error, DWORD win32Error) {
    m_error = error;
    m_win32Error = win32Error;
}

BOOL CProfileScope::Begin() {
    m_loaded = true;
    SetError(0, ERROR_SUCCESS);
    int error = 0;
    if (m_kind == Kind::kTransaction) {
        // Held from the first read to the replace, so that no other writer's update is lost.
        m_lock.emplace();
        if ((error = m_lock->Acquire(m_path, !m_checkOnly)) != 0) {
            // A missing folder is a missing path to Windows, not a missing file.
            SetError(error,
                     error == ENOENT ? ERROR_PATH_NOT_FOUND : posix::Win32ErrorFromErrno(error));
            return FALSE;
        }
    }
    m_text = LoadProfile(m_lock ? m_lock->Target() : m_path, error);
    m_fileMissing = m_text != nullptr && error == ENOENT;
    if (!m_text) {
        SetError(error, posix::Win32ErrorFromErrno(error));
    }
    return m_text != nullptr;
}

std::shared_ptr<const CProfileText> CProfileScope::Text(int& error) {
    if (!m_loaded) {
        Begin();
    }
    error = m_error == 0 && m_fileMissing && m_changes == 0 ? ENOENT : m_error;
    return m_text;
}

template <class TChange>
BOOL CProfileScope::ChangePending(TChange&& change) {
    if (!m_loaded) {
        Begin();
    }
    if (m_error != 0) {
        return FailProfileWrite(m_error, m_win32Error);
    }
    try {
        if (change()) {
            ++m_changes;
        }
        return TRUE;
    } catch (...) {
        // A change cut short may have left the pending text half-changed: it must not land.
        m_incomplete = true;
        throw;
    }
}

BOOL CProfileScope::Apply(const CProfileEdit& edit) {
    return ChangePending([&] {
        if (!m_pending) {
            m_pending = CProfileCache::Instance().TakeForEdit(m_lock->Target(), m_text);
            if (!m_pending) {
                m_pending = std::make_shared<CProfileText>(*m_text);
            }
            m_text = m_pending;
        }
        return edit(*m_pending);
    });
}

BOOL CProfileScope::Apply(const CProfileRewrite& rewrite) {
    return ChangePending([&] {
        std::optional<std::string> text = rewrite(*m_text);
        if (!text) {
            return false;
        }
        m_pending = std::make_shared<CProfileText>(std::move(*text), m_text->Form());
        m_text = m_pending;
        return true;
    });
}

BOOL CProfileScope::Commit() {
    Unregister();
    const std::shared_ptr<CProfileText> pending = std::move(m_pending);
    m_text.reset();
    // Reads of the path by views still open on this thread see the file as it now is.
    for (CProfileScope* other : t_scopes) {
        if (other->m_path == m_path) {
            other->m_loaded = false;
            other->m_text.reset();
        }
    }
    if (m_incomplete) {
        return FailProfileWrite(EIO, ERROR_WRITE_FAULT);
    }
    // A transaction that could not take the lock or read the file wrote nothing.
    if (m_error != 0) {
        return FailProfileWrite(m_error, m_win32Error);
    }
    if (m_changes == 0 || m_checkOnly) {
        return TRUE;
    }
    // The file keeps its encoding; a text that the encoding cannot hold leaves it as it was. A
    // narrow file is the text itself, written without a copy.
    std::string encoded;
    std::string_view bytes = pending->Text();
    if (pending->Form() != ProfileFileForm::Narrow) {
        if (const int error = EncodeProfileFile(pending->Text(), pending->Form(), encoded);
            error != 0) {
            return FailProfileWrite(error);
        }
        bytes = encoded;
    }
    if (pending->Text().size() > kMaxProfileBytes || bytes.size() > kMaxProfileBytes) {
        return FailProfileWrite(EFBIG);
    }
    const std::int64_t knownAt = NowNanoseconds();
    struct stat written {};
    bool stamped = false;
    const std::string& target = m_lock->Target();
    if (const int error = ReplaceProfileFile(*m_lock, target, bytes, written, stamped);
        error != 0) {
        return FailProfileWrite(error);
    }
    // The rename changed the new file's change time; still the file written if the inode is,
    // and still as written if its stamp is.
    struct stat renamed {};
    const bool same = ::fstatat(m_lock->FolderFd(), NameOf(target).c_str(), &renamed, 0) == 0 &&
                      renamed.st_dev == written.st_dev && renamed.st_ino == written.st_ino;
    stamped = stamped && same && renamed.st_mtim.tv_sec == written.st_mtim.tv_sec &&
              renamed.st_mtim.tv_nsec == written.st_mtim.tv_nsec &&
              renamed.st_size == written.st_size;
    if (same) {
        written = renamed;
    }
    RememberWrittenProfile(target, written, pending, knownAt, stamped);
    m_lock.reset();
    return TRUE;
}

} // namespace qaxutils::profile_engine
