// Where the interface's timers and its tick count come from. The default runs Qt timers on
// the interface thread and reads the host's tick count; a test installs its own clock and
// steps time by hand, so that "held for 1000 ms" is a step, not a wait.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class IUiTimer {
public:
    virtual ~IUiTimer() = default;
    // Starts (or restarts) the timer: the timeout runs every interval until Stop.
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

class IUiClock {
public:
    virtual ~IUiClock() = default;
    // Milliseconds, wrapping at 2^32 like the device's tick count.
    virtual uint32_t TickCount() = 0;
    // A stopped timer whose timeout runs on the interface thread.
    virtual std::unique_ptr<IUiTimer> CreateTimer(std::function<void()> timeout) = 0;
    // Blocks the interface thread for the time (the modal message box waits so); the default
    // sleeps, a test clock lets the time pass instead.
    virtual void Sleep(uint32_t milliseconds);
};

// Null brings back the default. The clock installed is not owned and must outlive the timers
// made from it.
void SetUiClock(IUiClock* clock);
IUiClock& GetUiClock();
