// POSIX: private-profile edits, each in a transaction of its own unless the thread holds one.
#include "platform/posix/profile/engine/profile_update.h"

#include "platform/posix/kernel/win32_error_from_errno.h"
#include "platform/win32.h"

#include <cerrno>

namespace qaxutils::profile_engine {

BOOL FailProfileWrite(int error) {
    return FailProfileWrite(error, posix::Win32ErrorFromErrno(error));
}

BOOL FailProfileWrite(int error, DWORD win32Error) {
    // errno is assigned last, so nothing SetLastError does on the way can alter the value the
    // caller reads.
    SetLastError(win32Error);
    errno = error;
    return FALSE;
}

namespace {

template <class TChange>
BOOL UpdateProfileBy(LPCSTR fileName, const TChange& change) {
    CProfileScope* scope = CProfileScope::Find(fileName);
    if (scope != nullptr && scope->GetKind() == CProfileScope::Kind::kTransaction) {
        // No Commit here: TRUE means only that the open transaction took the change, and
        // committing is left to whoever holds that scope.
        return scope->Apply(change);
    }
    // Also reached when a scope is found but is of another kind.
    CProfileScope alone(fileName, CProfileScope::Kind::kTransaction);
    // A failed Apply short-circuits, so Commit never runs on a change that was refused.
    return alone.Apply(change) && alone.Commit();
}

} // namespace

BOOL UpdateProfile(LPCSTR fileName, const CProfileEdit& edit) {
    return UpdateProfileBy(fileName, edit);
}

BOOL UpdateProfile(LPCSTR fileName, const CProfileRewrite& rewrite) {
    return UpdateProfileBy(fileName, rewrite);
}

} // namespace qaxutils::profile_engine
