#include "cvnHostPrograms.h"

#include "cvnHost.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>

namespace cvnHost {

std::unique_ptr<ProgramHandle> ProgramHandle::Open(uint32_t processId)
{
    // Ids above the kernel's limit would turn negative and name process groups.
    if (processId == 0 || processId > 0x3FFFFFFF) {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    const long descriptor = ::syscall(SYS_pidfd_open, static_cast<pid_t>(processId), 0);
    if (descriptor < 0) {
        const int error = errno;
        SetLastError(error == ESRCH ? kErrorInvalidParameter : error == ENOSYS ? kErrorNotSupported : ErrorFromErrno(error));
        return nullptr;
    }
    // Close-on-exec is the descriptor's default, so programs started later do not inherit it.
    return std::unique_ptr<ProgramHandle>(new ProgramHandle(static_cast<int>(descriptor)));
}

ProgramHandle::~ProgramHandle()
{
    ::close(descriptor_);
}

bool ProgramHandle::Ended(uint32_t timeoutMs) const
{
    // The descriptor turns readable once the program has ended, reaped or not.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd ready{descriptor_, POLLIN, 0};
        const int result = ::poll(&ready, 1, static_cast<int>(std::clamp<int64_t>(left.count(), 0, INT_MAX)));
        if (result > 0)
            return true;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

bool ProgramHandle::End(uint32_t timeoutMs)
{
    // An ended program refuses the signal (ESRCH): it has ended all the same.
    if (::syscall(SYS_pidfd_send_signal, descriptor_, SIGKILL, nullptr, 0) != 0 && errno != ESRCH) {
        const int error = errno;
        SetLastError(error == EPERM ? kErrorAccessDenied : ErrorFromErrno(error));
        return false;
    }
    return Ended(timeoutMs);
}

}  // namespace cvnHost
