// A bounded busy wait before a thread goes to sleep, for waits whose signal is usually a few
// microseconds away (a packet hand-over between two threads that are both awake). Waking a
// sleeping thread costs tens of microseconds on a virtual machine; a thread that is still
// looking sees the change within a cache line's transfer. The spin is opt-in per thread
// (WaitSpinScope), happens once at the start of each wait that would sleep, ends early on
// the signal, gives way to any other thread that is ready to run, and never runs on a
// machine with a single processor, where it could only keep the signalling thread from
// running.
#pragma once

#include <cstdint>

namespace cvnHost {

// While one lives, the calling thread's waits (the host layer's events, named events and
// named locks) look for their signal for up to `microseconds` before they sleep. Scopes
// nest; the innermost budget counts.
class WaitSpinScope {
public:
    explicit WaitSpinScope(uint32_t microseconds);
    ~WaitSpinScope();
    WaitSpinScope(const WaitSpinScope&) = delete;
    WaitSpinScope& operator=(const WaitSpinScope&) = delete;

private:
    uint32_t m_previous;
};

// The calling thread's budget in microseconds; 0 outside a scope or on one processor.
uint32_t WaitSpinMicroseconds();

namespace detail {
uint64_t SpinClockNs();
// Lets another thread that is ready run on this processor first (none: returns at once), so
// that on a busy machine a spinning thread does not hold up the one it waits for.
void SpinYield();
inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield" ::: "memory");
#endif
}
}  // namespace detail

// Looks at done() until it is true or the calling thread's budget has passed; the result is
// done()'s last answer. Without a budget done() is asked once.
template <class Done>
bool SpinUntil(Done&& done)
{
    const uint32_t budget = WaitSpinMicroseconds();
    if (budget == 0)
        return done();
    const uint64_t end = detail::SpinClockNs() + uint64_t{budget} * 1000u;
    for (;;) {
        for (int i = 0; i < 16; ++i) {
            if (done())
                return true;
            detail::CpuRelax();
        }
        if (detail::SpinClockNs() >= end)
            return done();
        detail::SpinYield();
    }
}

}  // namespace cvnHost
