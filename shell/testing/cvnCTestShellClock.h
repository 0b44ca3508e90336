// A clock the test steps by hand: waits end when the test has advanced past their deadline
// (or their object is signalled), timers fire, in deadline order, inside Advance on the
// test's thread. Entered() and Blocked() let a test step only once a thread waits again.
#pragma once

#include "cvnIShellClock.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class cvnCTestShellClock final : public cvnIShellClock {
public:
    ~cvnCTestShellClock() override
    {
        std::lock_guard lock(m_mutex);
        for (Timer* timer : m_timers)
            timer->m_clock = nullptr;
    }

    uint64_t Now() const override
    {
        std::lock_guard lock(m_mutex);
        return m_now;
    }
    uint64_t Entered() const
    {
        std::lock_guard lock(m_mutex);
        return m_entered;
    }
    int Blocked() const
    {
        std::lock_guard lock(m_mutex);
        return m_blocked;
    }

    // Moves time on to now + ms, firing each due timer at its own deadline.
    void Advance(uint64_t ms)
    {
        uint64_t target;
        {
            std::lock_guard lock(m_mutex);
            target = m_now + ms;
        }
        for (;;) {
            Timer* due = nullptr;
            {
                std::lock_guard lock(m_mutex);
                for (Timer* timer : m_timers)
                    if (timer->m_active && timer->m_deadline <= target &&
                        (due == nullptr || timer->m_deadline < due->m_deadline))
                        due = timer;
                if (due == nullptr) {
                    m_now = target;
                    return;
                }
                m_now = std::max(m_now, due->m_deadline);
                due->m_active = false;
            }
            due->m_callback();
        }
    }

    uint32_t WaitAny(std::span<cvnHost::Waitable* const> objects, uint32_t timeoutMs) override
    {
        uint64_t deadline;
        {
            std::lock_guard lock(m_mutex);
            ++m_entered;
            ++m_blocked;
            deadline = timeoutMs == cvnHost::kWaitForever ? UINT64_MAX : m_now + timeoutMs;
        }
        for (;;) {
            const uint32_t result = cvnHost::WaitAny(objects, 2);
            std::lock_guard lock(m_mutex);
            if (result != cvnHost::kWaitTimeout) {
                --m_blocked;
                return result;
            }
            if (m_now >= deadline) {
                --m_blocked;
                return cvnHost::kWaitTimeout;
            }
        }
    }

    std::unique_ptr<cvnIShellTimer> CreateTimer(std::function<void()> onTimeout) override
    {
        auto timer = std::make_unique<Timer>(this, std::move(onTimeout));
        std::lock_guard lock(m_mutex);
        m_timers.push_back(timer.get());
        return timer;
    }

    bool TimerActive() const
    {
        std::lock_guard lock(m_mutex);
        return std::any_of(m_timers.begin(), m_timers.end(), [](const Timer* t) { return t->m_active; });
    }

private:
    class Timer final : public cvnIShellTimer {
    public:
        Timer(cvnCTestShellClock* clock, std::function<void()> callback)
            : m_clock(clock), m_callback(std::move(callback))
        {
        }
        ~Timer() override
        {
            if (!m_clock)
                return;
            std::lock_guard lock(m_clock->m_mutex);
            std::erase(m_clock->m_timers, this);
        }
        void Start(int ms) override
        {
            std::lock_guard lock(m_clock->m_mutex);
            m_active = true;
            m_deadline = m_clock->m_now + static_cast<uint64_t>(std::max(ms, 0));
        }
        void Stop() override
        {
            std::lock_guard lock(m_clock->m_mutex);
            m_active = false;
        }

        cvnCTestShellClock* m_clock;
        std::function<void()> m_callback;
        bool m_active = false;
        uint64_t m_deadline = 0;
    };

    mutable std::mutex m_mutex;
    uint64_t m_now = 0;
    uint64_t m_entered = 0;
    int m_blocked = 0;
    std::vector<Timer*> m_timers;
};
