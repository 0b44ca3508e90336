// The thread's last error, as the Windows codes that callers test.
#include "cvnHost.h"

#include <cerrno>

namespace cvnHost {
namespace {

thread_local uint32_t t_lastError = kErrorSuccess;

}  // namespace

uint32_t LastError()
{
    return t_lastError;
}

void SetLastError(uint32_t code)
{
    t_lastError = code;
}

uint32_t ErrorFromErrno(int err)
{
    switch (err) {
    case 0:
        return kErrorSuccess;
    case ENOENT:
        return kErrorFileNotFound;
    case ENOTDIR:
        return kErrorPathNotFound;
    case EMFILE:
    case ENFILE:
        return kErrorTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return kErrorAccessDenied;
    case EBADF:
        return kErrorInvalidHandle;
    case ENOMEM:
        return kErrorNotEnoughMemory;
    case EXDEV:
        return kErrorNotSameDevice;
    case ETXTBSY:
        return kErrorSharingViolation;
    case EOPNOTSUPP:
        return kErrorNotSupported;
    case EEXIST:
        return kErrorFileExists;
    case EINVAL:
    case EFAULT:
    case ERANGE:
        return kErrorInvalidParameter;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return kErrorDiskFull;
    case ENOTEMPTY:
        return kErrorDirNotEmpty;
    case EBUSY:
        return kErrorBusy;
    case ENAMETOOLONG:
        return kErrorFilenameTooLong;
    case EIO:
        return kErrorIoDevice;
    case ELOOP:
        return kErrorCantResolveFilename;
    default:
        return kErrorGenFailure;
    }
}

}  // namespace cvnHost
