// Hand-over points that ThreadSanitizer cannot see by itself: Qt orders a thread's end before
// QThread::wait() returns (and a queued call after its posting) through its own futex locks,
// which Debian's Qt does not tell the sanitizer of. The thread that hands over calls
// cvnHandOverRelease(key) last; the one that takes over calls cvnHandOverAcquire(key) once
// Qt said the hand-over happened. Both are nothing outside the sanitizer's build.
#pragma once

#ifdef CVN_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

inline void cvnHandOverRelease([[maybe_unused]] const void* key)
{
#ifdef CVN_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(key));
#endif
}

inline void cvnHandOverAcquire([[maybe_unused]] const void* key)
{
#ifdef CVN_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(key));
#endif
}
