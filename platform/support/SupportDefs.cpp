/*
 * Translates errno values into the platform's status codes. Values without a case of their own
 * become B_ERROR, and some codes stand for two errno values, so the original value cannot be
 * recovered from the status.
 */
#include "SupportDefs.h"

#include <cerrno>

status_t status_from_errno(int error)
{
    switch (error) {
    case 0:
        return B_OK;
    case ENOMEM:
        return B_NO_MEMORY;
    case EINVAL:
        return B_BAD_VALUE;
    case ENOENT:
        return B_ENTRY_NOT_FOUND;
    case EACCES:
    case EPERM:
        return B_PERMISSION_DENIED;
    case EEXIST:
        return B_FILE_EXISTS;
    case ENOTDIR:
        return B_NOT_A_DIRECTORY;
    case EISDIR:
        return B_IS_A_DIRECTORY;
    case ENAMETOOLONG:
        return B_NAME_TOO_LONG;
    case ENOSPC:
        return B_DEVICE_FULL;
    case EROFS:
        return B_READ_ONLY_DEVICE;
    case EBUSY:
        return B_BUSY;
    case EIO:
        return B_IO_ERROR;
    // A descriptor that is not open is reported like an object that was not set up.
    case EBADF:
        return B_NO_INIT;
    case ETIMEDOUT:
        return B_TIMED_OUT;
    case EAGAIN:
        return B_WOULD_BLOCK;
    default:
        return B_ERROR;
    }
}
