// The heap's lock: recursive for the thread that holds it, and usable with no construction at all
// (its zero state is the unlocked state), because other libraries' static initialisers allocate
// before any constructor of ours has run.
//
// A spin lock: pool operations are short, and releasing it is a plain store, where a sleeping
// lock would need a second atomic operation on every release. Waiters spin, then yield, then
// nap (see LockContended), so a holder that is descheduled or grows the pool is not starved.
#pragma once

#include <sys/single_threaded.h>

#include <atomic>

// Waits until `state` goes from 0 to 1 (acquire): spins, then yields, then naps.
void cvnHeapAcquireContended(std::atomic<int>& state) noexcept;

class cvnCHeapLock {
 public:
  constexpr cvnCHeapLock() = default;
  cvnCHeapLock(const cvnCHeapLock&) = delete;
  cvnCHeapLock& operator=(const cvnCHeapLock&) = delete;

  void Lock() noexcept {
    const void* self = __builtin_thread_pointer();
    // Only this thread ever stores its own id, so seeing it means we hold the lock already.
    if (m_owner.load(std::memory_order_relaxed) == self) {
      ++m_depth;
      return;
    }
    int expected = 0;
    if (!m_state.compare_exchange_strong(expected, 1, std::memory_order_acquire,
                                         std::memory_order_relaxed)) {
      cvnHeapAcquireContended(m_state);
    }
    m_owner.store(self, std::memory_order_relaxed);
    m_depth = 1;
  }

  void Unlock() noexcept {
    if (--m_depth != 0) return;
    m_owner.store(nullptr, std::memory_order_relaxed);
    m_state.store(0, std::memory_order_release);
  }

  // In the child after fork: only the forking thread is left, and it must start from unlocked.
  void Reset() noexcept {
    m_owner.store(nullptr, std::memory_order_relaxed);
    m_depth = 0;
    m_state.store(0, std::memory_order_relaxed);
  }

 private:
  std::atomic<int> m_state{0};  // 0 free, 1 held
  std::atomic<const void*> m_owner{nullptr};
  int m_depth = 0;
};

// A thread cache's lock: not recursive, and taken almost only by the cache's own thread (one
// atomic exchange when free); another thread takes it to drain the cache or around fork.
class cvnCHeapSpinLock {
 public:
  constexpr cvnCHeapSpinLock() = default;
  cvnCHeapSpinLock(const cvnCHeapSpinLock&) = delete;
  cvnCHeapSpinLock& operator=(const cvnCHeapSpinLock&) = delete;

  void Lock() noexcept {
    if (m_state.exchange(1, std::memory_order_acquire) != 0) cvnHeapAcquireContended(m_state);
  }
  void Unlock() noexcept { m_state.store(0, std::memory_order_release); }
  void Reset() noexcept { m_state.store(0, std::memory_order_relaxed); }  // child after fork

 private:
  std::atomic<int> m_state{0};  // 0 free, 1 held
};

// Holds the lock for a scope. While the process has one thread there is nobody to exclude, and
// the lock's atomic operations (which also wait for every pending store) are skipped; the C
// library clears the flag before a second thread starts.
template <class Lock>
class cvnCHeapGuard {
 public:
  explicit cvnCHeapGuard(Lock& lock) noexcept : m_lock(lock), m_locked(!__libc_single_threaded) {
    if (m_locked) m_lock.Lock();
  }
  ~cvnCHeapGuard() {
    if (m_locked) m_lock.Unlock();
  }
  cvnCHeapGuard(const cvnCHeapGuard&) = delete;
  cvnCHeapGuard& operator=(const cvnCHeapGuard&) = delete;

 private:
  Lock& m_lock;
  const bool m_locked;
};

using cvnCHeapLockGuard = cvnCHeapGuard<cvnCHeapLock>;
using cvnCHeapSpinGuard = cvnCHeapGuard<cvnCHeapSpinLock>;
