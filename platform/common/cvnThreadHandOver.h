// Hand-over points that ThreadSanitizer cannot see by itself: Qt orders a thread's end before
// QThread::wait() returns (and a queued call after its posting) through its own futex locks,
// which Debian's Qt does not tell the sanitizer of. The thread that hands over calls
// cvnHandOverRelease(key) last; the one that takes over calls cvnHandOverAcquire(key) once
// Qt said the hand-over happened. Both are nothing outside the sanitizer's build.
#pragma once

#ifdef CVN_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>

// The program's Qt hooks (cvnHostQtThreadHooks.cpp), where it has them.
extern "C" [[gnu::weak]] void cvnTsanQueuingToAThread();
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

// Last in a QThread's run() whose finished() signal is queued to another thread: Qt posts it
// after run(), where the sanitizer sees no post, and the post appends to the receiving thread's
// queue after the appends other threads made before.
inline void cvnHandOverBeforeFinished()
{
#ifdef CVN_THREAD_SANITIZER
    if (cvnTsanQueuingToAThread != nullptr)
        cvnTsanQueuingToAThread();
#endif
}

// First in such a run(), for a run() with more than one way out.
struct cvnHandOverBeforeFinishedScope {
    cvnHandOverBeforeFinishedScope() = default;
    cvnHandOverBeforeFinishedScope(const cvnHandOverBeforeFinishedScope&) = delete;
    cvnHandOverBeforeFinishedScope& operator=(const cvnHandOverBeforeFinishedScope&) = delete;
    ~cvnHandOverBeforeFinishedScope() { cvnHandOverBeforeFinished(); }
};
