// A clock for the interface's timers that stands still until the test steps it: Advance runs
// every timeout that falls due on the way, in time order, with the tick count at its due time.
// A sleep on it is such a step.
// Installed while it lives; it must outlive the timers made from it.
#pragma once

#include "UiClock.h"

#include <cstdint>
#include <vector>

namespace cvnUICoreTesting {

class ManualUiClock final : public IUiClock {
public:
    explicit ManualUiClock(uint32_t startTick = 100000);
    ~ManualUiClock() override;
    ManualUiClock(const ManualUiClock&) = delete;
    ManualUiClock& operator=(const ManualUiClock&) = delete;

    uint32_t TickCount() override;
    std::unique_ptr<IUiTimer> CreateTimer(std::function<void()> timeout) override;
    // Returns at once: the time passes on this clock as by Advance.
    void Sleep(uint32_t milliseconds) override;

    void Advance(int milliseconds);
    // Timers running now.
    int ActiveTimers() const;

private:
    class Timer;
    friend class Timer;
    uint64_t m_now;
    std::vector<Timer*> m_timers;  // in creation order
};

}  // namespace cvnUICoreTesting
