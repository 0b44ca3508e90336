// When a channel's threads and the waits of its shutdown path must end. Raised at once by
// Close, or with a deadline when the channel starts closing: until the deadline the sender
// thread still posts what was queued, from then on every wait gives up. Waits are cut to the
// time left (Bound) and look at Stopped between their steps, so none outlasts the deadline.
#pragma once

#include <atomic>
#include <cstdint>

class cvnCIpcStop {
public:
    // Stopped from now on.
    void Raise();
    // Stopped once limitMs have passed from now; a deadline already set stays.
    void RaiseIn(uint32_t limitMs);

    // Raised, at once or with a deadline (passed or not).
    bool Raised() const;
    // Raised at once, or the deadline has passed.
    bool Stopped() const;
    // timeoutMs cut to the time left before the deadline: 0 once stopped, timeoutMs itself
    // (0xFFFFFFFF too) while not raised.
    uint32_t Bound(uint32_t timeoutMs) const;

private:
    std::atomic<bool> m_now{false};
    std::atomic<bool> m_timed{false};
    std::atomic<uint32_t> m_deadline{0};  // tick count; valid once m_timed is set
};
