#include "cvnHeapLock.h"

#include <sched.h>
#include <time.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CVN_HEAP_CPU_RELAX() _mm_pause()
#else
#define CVN_HEAP_CPU_RELAX() ((void)0)
#endif

namespace {

// A pool operation holds the lock for well under a microsecond, growth for up to milliseconds
// (mapping and clearing an area): spin first, then give the processor away, then nap.
constexpr int kSpinRounds = 100;
constexpr int kYieldRounds = 1000;
constexpr long kNapNanoseconds = 50'000;

bool TryAcquire(std::atomic<int>& state) noexcept {
  int expected = 0;
  return state.load(std::memory_order_relaxed) == 0 &&
         state.compare_exchange_weak(expected, 1, std::memory_order_acquire,
                                     std::memory_order_relaxed);
}

}  // namespace

void cvnHeapAcquireContended(std::atomic<int>& state) noexcept {
  for (int i = 0; i < kSpinRounds; ++i) {
    CVN_HEAP_CPU_RELAX();
    if (TryAcquire(state)) return;
  }
  for (int i = 0; i < kYieldRounds; ++i) {
    sched_yield();
    if (TryAcquire(state)) return;
  }
  const timespec nap{0, kNapNanoseconds};
  while (!TryAcquire(state)) nanosleep(&nap, nullptr);
}
