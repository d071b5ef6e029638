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
    SetLastError(win32Error);
    errno = error;
    return FALSE;
}

BOOL UpdateProfile(LPCSTR fileName, const CProfileEdit& edit) {
    CProfileScope* scope = CProfileScope::Find(fileName);
    if (scope != nullptr && scope->GetKind() == CProfileScope::Kind::kTransaction) {
        return scope->Apply(edit);
    }
    CProfileScope alone(fileName, CProfileScope::Kind::kTransaction);
    return alone.Apply(edit) && alone.Commit();
}

} // namespace qaxutils::profile_engine
