#include "ManualUiClock.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace cvnUICoreTesting {

class ManualUiClock::Timer final : public IUiTimer {
public:
    Timer(ManualUiClock& clock, std::function<void()> timeout) : m_clock(clock), m_timeout(std::move(timeout))
    {
        m_clock.m_timers.push_back(this);
    }
    ~Timer() override
    {
        auto& timers = m_clock.m_timers;
        timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    }
    void Start(int intervalMs) override
    {
        m_interval = static_cast<uint64_t>(std::max(intervalMs, 1));
        m_due = m_clock.m_now + m_interval;
        m_active = true;
    }
    void Stop() override { m_active = false; }
    bool IsActive() const override { return m_active; }

    ManualUiClock& m_clock;
    std::function<void()> m_timeout;
    uint64_t m_interval = 1;
    uint64_t m_due = 0;
    bool m_active = false;
};

ManualUiClock::ManualUiClock(uint32_t startTick) : m_now(startTick)
{
    SetUiClock(this);
}

ManualUiClock::~ManualUiClock()
{
    assert(m_timers.empty() && "a timer outlives its clock");
    SetUiClock(nullptr);
}

uint32_t ManualUiClock::TickCount()
{
    return static_cast<uint32_t>(m_now);
}

std::unique_ptr<IUiTimer> ManualUiClock::CreateTimer(std::function<void()> timeout)
{
    return std::make_unique<Timer>(*this, std::move(timeout));
}

void ManualUiClock::Advance(int milliseconds)
{
    const uint64_t target = m_now + static_cast<uint64_t>(std::max(milliseconds, 0));
    for (;;) {
        // The earliest due timer; among equals the older one. A timeout may start, stop or
        // destroy timers, so the search starts again after each.
        Timer* next = nullptr;
        for (Timer* timer : m_timers) {
            if (timer->m_active && timer->m_due <= target && (!next || timer->m_due < next->m_due))
                next = timer;
        }
        if (!next)
            break;
        m_now = next->m_due;
        next->m_due += next->m_interval;
        next->m_timeout();
    }
    m_now = target;
}

void ManualUiClock::Sleep(uint32_t milliseconds)
{
    Advance(static_cast<int>(std::min<uint32_t>(milliseconds, INT32_MAX)));
}

int ManualUiClock::ActiveTimers() const
{
    return static_cast<int>(std::count_if(m_timers.begin(), m_timers.end(), [](Timer* t) { return t->m_active; }));
}

}  // namespace cvnUICoreTesting
