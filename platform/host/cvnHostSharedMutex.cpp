// The named lock: a recursive, robust, process-shared pthread mutex in a shared object file.
// When its holder ends (thread or process) the kernel marks it, and the next locker gets
// EOWNERDEAD, makes it consistent and reports Abandoned.
#include "cvnHostShared.h"

#include "cvnHost.h"
#include "cvnHostSharedObject.h"
#include "cvnHostSpin.h"

#include <pthread.h>
#include <time.h>

#include <cerrno>

#ifdef CVN_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace cvnHost {
namespace {

constexpr uint32_t kForever = 0xFFFFFFFF;

// Waits on the monotonic clock, so that setting the time (from the receiver, say) neither
// cuts the wait short nor stretches it. ThreadSanitizer does not intercept
// pthread_mutex_clocklock (nor does its pthread_mutex_timedlock count an EOWNERDEAD as
// taken), so it is told of the lock here; otherwise every later unlock would look like one
// without the lock.
int LockUntil(pthread_mutex_t* mutex, const timespec& deadline)
{
#ifdef CVN_THREAD_SANITIZER
    __tsan_mutex_pre_lock(mutex, __tsan_mutex_try_lock);
#endif
    const int rc = ::pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, &deadline);
#ifdef CVN_THREAD_SANITIZER
    const bool taken = rc == 0 || rc == EOWNERDEAD;
    __tsan_mutex_post_lock(mutex, __tsan_mutex_try_lock | (taken ? 0u : __tsan_mutex_try_lock_failed), 0);
#endif
    return rc;
}

bool InitialiseMutex(void* contents)
{
    pthread_mutexattr_t attr;
    if (::pthread_mutexattr_init(&attr) != 0)
        return false;
    int rc = ::pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
    if (rc == 0)
        rc = ::pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    if (rc == 0)
        rc = ::pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
    if (rc == 0)
        rc = ::pthread_mutex_init(static_cast<pthread_mutex_t*>(contents), &attr);
    ::pthread_mutexattr_destroy(&attr);
    if (rc != 0)
        SetLastError(ErrorFromErrno(rc));
    return rc == 0;
}

class Mutex final : public NamedMutex {
public:
    explicit Mutex(std::unique_ptr<SharedObjectFile> file) : file_(std::move(file)) {}

    LockResult Lock(uint32_t timeoutMs) override
    {
        pthread_mutex_t* mutex = Get();
        int rc = EBUSY;
        // A lock held for a few microseconds by another process is usually free again before
        // a sleep on it would even begin (cvnHostSpin.h; nothing without a spin budget).
        const bool spun = timeoutMs != 0 && WaitSpinMicroseconds() > 0 &&
                          SpinUntil([&] { return (rc = ::pthread_mutex_trylock(mutex)) != EBUSY; });
        if (spun) {
            // rc is the try's answer: taken, abandoned or failed
        } else if (timeoutMs == kForever) {
            rc = ::pthread_mutex_lock(mutex);
        } else if (timeoutMs == 0) {
            rc = ::pthread_mutex_trylock(mutex);
        } else {
            timespec deadline {};
            ::clock_gettime(CLOCK_MONOTONIC, &deadline);
            deadline.tv_sec += timeoutMs / 1000;
            deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000;
            if (deadline.tv_nsec >= 1000000000) {
                deadline.tv_sec += 1;
                deadline.tv_nsec -= 1000000000;
            }
            rc = LockUntil(mutex, deadline);
        }
        switch (rc) {
        case 0:
            return LockResult::Acquired;
        case EOWNERDEAD:
            // The previous holder ended inside its critical section; we hold the lock now.
            if (::pthread_mutex_consistent(mutex) != 0) {
                ::pthread_mutex_unlock(mutex);
                SetLastError(kErrorGenFailure);
                return LockResult::Failed;
            }
            return LockResult::Abandoned;
        case EBUSY:
        case ETIMEDOUT:
            return LockResult::Timeout;
        default:
            SetLastError(ErrorFromErrno(rc));
            return LockResult::Failed;
        }
    }

    bool Unlock() override
    {
        const int rc = ::pthread_mutex_unlock(Get());
        if (rc == 0)
            return true;
        SetLastError(rc == EPERM ? kErrorNotOwner : ErrorFromErrno(rc));
        return false;
    }

private:
    pthread_mutex_t* Get() const { return static_cast<pthread_mutex_t*>(file_->Contents()); }

    std::unique_ptr<SharedObjectFile> file_;
};

}  // namespace

std::unique_ptr<NamedMutex> NamedMutex::OpenOrCreate(std::u16string_view name, bool* created)
{
    std::unique_ptr<SharedObjectFile> file =
        SharedObjectFile::Open(name, SharedKind::Mutex, sizeof(pthread_mutex_t), true, InitialiseMutex, created);
    if (!file)
        return nullptr;
    return std::make_unique<Mutex>(std::move(file));
}

bool NamedMutex::Unlink(std::u16string_view name)
{
    return SharedObjectFile::Unlink(name);
}

}  // namespace cvnHost
