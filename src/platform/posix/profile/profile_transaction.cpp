// POSIX: the profile write transaction and read view over the thread's profile scopes.
#include "platform/profile_transaction.h"

#include "platform/posix/kernel/win32_error_from_errno.h"
#include "platform/posix/profile/engine/profile_scope.h"
#include "platform/posix/profile/engine/profile_update.h"

#include <cerrno>
#include <optional>

namespace qaxutils {

using profile_engine::CProfileScope;

// A transaction of its own, or one joined: then the changes that the outer one had when this
// began, to tell whether this one wrote anything.
struct CProfileWriteTransaction::CState {
    std::optional<CProfileScope> m_own;
    CProfileScope* m_joined = nullptr;
    std::uint64_t m_changesAtJoin = 0;
    bool m_committed = false;
};

struct CProfileReadView::CState {
    std::optional<CProfileScope> m_own;
};

CProfileWriteTransaction::CProfileWriteTransaction(const char* path, EMode mode)
    : m_state(std::make_unique<CState>()) {
    if (path == nullptr) {
        return;
    }
    CProfileScope* outer = CProfileScope::Find(path);
    if (outer != nullptr && outer->GetKind() == CProfileScope::Kind::kTransaction) {
        m_state->m_joined = outer;
        m_state->m_changesAtJoin = outer->ChangeCount();
    } else {
        m_state->m_own.emplace(path, CProfileScope::Kind::kTransaction, mode == EMode::kCheckOnly);
    }
}

CProfileWriteTransaction::~CProfileWriteTransaction() {
    if (m_state->m_joined != nullptr && !m_state->m_committed &&
        m_state->m_joined->ChangeCount() != m_state->m_changesAtJoin) {
        m_state->m_joined->MarkIncomplete();
    }
}

BOOL CProfileWriteTransaction::Commit() {
    m_state->m_committed = true;
    if (!m_state->m_own) {
        return TRUE;
    }
    try {
        return m_state->m_own->Commit();
    } catch (...) {
        return profile_engine::FailProfileWrite(ENOMEM);
    }
}

bool CProfileWriteTransaction::HoldsWritesBack() {
    return true;
}

BOOL CProfileWriteTransaction::Begin() {
    CProfileScope* scope = m_state->m_own ? &*m_state->m_own : m_state->m_joined;
    if (scope == nullptr) {
        return TRUE;
    }
    int error = 0;
    if (scope->Text(error) != nullptr) {
        return TRUE;
    }
    // A missing folder is a missing path to Windows, not a missing file.
    return profile_engine::FailProfileWrite(
        error, error == ENOENT ? ERROR_PATH_NOT_FOUND : posix::Win32ErrorFromErrno(error));
}

CProfileReadView::CProfileReadView(const char* path) : m_state(std::make_unique<CState>()) {
    if (path != nullptr && CProfileScope::Find(path) == nullptr) {
        m_state->m_own.emplace(path, CProfileScope::Kind::kReadView);
    }
}

CProfileReadView::~CProfileReadView() = default;

} // namespace qaxutils
