// POSIX: mapping errno values to the Win32 error codes that callers report.
#include "platform/posix/kernel/win32_error_from_errno.h"

#include <cerrno>

namespace qaxutils::posix {

DWORD Win32ErrorFromErrno(int error) {
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EWOULDBLOCK: // a lock that another holds for longer than one waits
        return ERROR_SHARING_VIOLATION;
    case EMLINK:
        return ERROR_NOT_SUPPORTED;
    case EILSEQ:
        return ERROR_NO_UNICODE_TRANSLATION;
    default:
        return ERROR_WRITE_FAULT;
    }
}

} // namespace qaxutils::posix
