// A recursive lock that can be waited for until a deadline, on a mutex and a condition
// variable. The C++ library's timed mutexes wait in pthread_mutex_clocklock, which the thread
// sanitizer does not see: every timed lock then looks like none, every unlock like a fault.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

class cvnRecursiveTimedLock {
public:
    void lock()
    {
        std::unique_lock guard(m_state);
        const std::thread::id self = std::this_thread::get_id();
        m_free.wait(guard, [&] { return m_depth == 0 || m_owner == self; });
        Take(self);
    }

    bool try_lock()
    {
        std::lock_guard guard(m_state);
        const std::thread::id self = std::this_thread::get_id();
        if (m_depth != 0 && m_owner != self)
            return false;
        Take(self);
        return true;
    }

    template <class Clock, class Duration>
    bool try_lock_until(const std::chrono::time_point<Clock, Duration>& deadline)
    {
        std::unique_lock guard(m_state);
        const std::thread::id self = std::this_thread::get_id();
        if (!m_free.wait_until(guard, deadline, [&] { return m_depth == 0 || m_owner == self; }))
            return false;
        Take(self);
        return true;
    }

    template <class Rep, class Period>
    bool try_lock_for(const std::chrono::duration<Rep, Period>& timeout)
    {
        return try_lock_until(std::chrono::steady_clock::now() + timeout);
    }

    void unlock()
    {
        std::lock_guard guard(m_state);
        if (m_depth == 0 || m_owner != std::this_thread::get_id())
            return;
        if (--m_depth == 0) {
            m_owner = {};
            m_free.notify_one();
        }
    }

private:
    void Take(std::thread::id self)
    {
        m_owner = self;
        ++m_depth;
    }

    std::mutex m_state;
    std::condition_variable m_free;
    std::thread::id m_owner;
    std::size_t m_depth = 0;
};
