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
      LockContended();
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
  void LockContended() noexcept;

  std::atomic<int> m_state{0};  // 0 free, 1 held
  std::atomic<const void*> m_owner{nullptr};
  int m_depth = 0;
};

// Holds the lock for a scope. While the process has one thread there is nobody to exclude, and
// the lock's atomic operations (which also wait for every pending store) are skipped; the C
// library clears the flag before a second thread starts.
class cvnCHeapLockGuard {
 public:
  explicit cvnCHeapLockGuard(cvnCHeapLock& lock) noexcept
      : m_lock(lock), m_locked(!__libc_single_threaded) {
    if (m_locked) m_lock.Lock();
  }
  ~cvnCHeapLockGuard() {
    if (m_locked) m_lock.Unlock();
  }
  cvnCHeapLockGuard(const cvnCHeapLockGuard&) = delete;
  cvnCHeapLockGuard& operator=(const cvnCHeapLockGuard&) = delete;

 private:
  cvnCHeapLock& m_lock;
  const bool m_locked;
};
