// The time the shell's rounds, waits and ticks run on. The shell uses the system clock; tests
// install one they step by hand, so that no test waits for real seconds.
#pragma once

#include "cvnHostWait.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

// A single-shot timer. Start and Stop may be called from any thread: the last call made wins,
// and a time-out armed before it is not delivered. The callback runs on the thread that made
// the timer (the system clock's timers need its event loop).
class cvnIShellTimer {
public:
    virtual ~cvnIShellTimer() = default;
    // Starts, or restarts, the timer to expire after ms.
    virtual void Start(int ms) = 0;
    virtual void Stop() = 0;
};

class cvnIShellClock {
public:
    virtual ~cvnIShellClock() = default;
    // Waits for any of the objects, at most timeoutMs of this clock: the index of the one
    // signalled, cvnHost::kWaitTimeout or cvnHost::kWaitFailed.
    virtual uint32_t WaitAny(std::span<cvnHost::Waitable* const> objects, uint32_t timeoutMs) = 0;
    virtual std::unique_ptr<cvnIShellTimer> CreateTimer(std::function<void()> onTimeout) = 0;
    // Milliseconds on this clock since an arbitrary start; never goes back.
    virtual uint64_t Now() const = 0;
};

// The system clock: real waits and Qt timers.
cvnIShellClock& cvnShellSystemClock();
