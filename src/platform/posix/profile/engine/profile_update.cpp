// POSIX: locked, atomic read-modify-write of private-profile files.
#include "platform/posix/profile/engine/profile_update.h"

#include "platform/posix/kernel/win32_error_from_errno.h"
#include "platform/posix/profile/engine/profile_file_form.h"
#include "platform/posix/profile/engine/profile_file_replace.h"
#include "platform/posix/profile/engine/profile_loader.h"
#include "platform/win32.h"

#include <cerrno>
#include <new>

namespace qaxutils::profile_engine {

BOOL FailProfileWrite(int error) {
    return FailProfileWrite(error, posix::Win32ErrorFromErrno(error));
}

BOOL FailProfileWrite(int error, DWORD win32Error) {
    SetLastError(win32Error);
    errno = error;
    return FALSE;
}

BOOL UpdateProfile(LPCSTR fileName,
                   const std::function<std::optional<std::string>(const CProfileText&)>& edit) {
    try {
        CProfileWriteLock lock;
        if (const int error = lock.Acquire(fileName); error != 0) {
            // A missing folder is a missing path to Windows, not a missing file.
            return error == ENOENT ? FailProfileWrite(error, ERROR_PATH_NOT_FOUND)
                                   : FailProfileWrite(error);
        }
        const std::string& target = lock.Target();
        int error = 0;
        const auto current = LoadProfile(target, error);
        if (!current) {
            return FailProfileWrite(error);
        }
        std::optional<std::string> next = edit(*current);
        if (!next) {
            return TRUE;
        }
        // The file keeps its encoding; a text that the encoding cannot hold leaves it as it was.
        std::string bytes;
        if ((error = EncodeProfileFile(*next, current->Form(), bytes)) != 0) {
            return FailProfileWrite(error);
        }
        if (next->size() > kMaxProfileBytes || bytes.size() > kMaxProfileBytes) {
            return FailProfileWrite(EFBIG);
        }
        struct stat written {};
        if ((error = ReplaceProfileFile(lock, target, bytes, written)) != 0) {
            return FailProfileWrite(error);
        }
        RememberWrittenProfile(
            target, written,
            std::make_shared<const CProfileText>(std::move(*next), current->Form()));
        return TRUE;
    } catch (const std::bad_alloc&) {
        return FailProfileWrite(ENOMEM);
    } catch (...) {
        return FailProfileWrite(EIO);
    }
}

} // namespace qaxutils::profile_engine
