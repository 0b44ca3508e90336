// The multimedia timer: one thread, a queue ordered by due time on the steady clock.
// The service is created at the first timer and never destroyed, so that a late caller is
// refused instead of touching a dead object; at exit its thread is stopped and joined.
#include "cvnHost.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace cvnHost {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kUnknownTimer = 11;  // the timer library's "invalid parameter"

struct Timer {
    uint32_t periodMs;
    bool periodic;
    TimerCallback callback;
    uintptr_t user;
    Clock::time_point due;
};

class TimerService {
public:
    uint32_t Add(uint32_t periodMs, TimerCallback callback, uintptr_t user, bool periodic)
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return 0;
        if (!thread_.joinable())
            thread_ = std::thread([this] { Loop(); });
        uint32_t id;
        do {
            id = nextId_++;
        } while (id == 0 || timers_.count(id) != 0);
        const Clock::time_point due = Clock::now() + std::chrono::milliseconds(periodMs);
        timers_.emplace(id, Timer{periodMs, periodic, callback, user, due});
        queue_.emplace(due, id);
        wake_.notify_one();
        return id;
    }

    uint32_t Kill(uint32_t id)
    {
        std::unique_lock lock(mutex_);
        auto it = timers_.find(id);
        if (it == timers_.end())
            return kUnknownTimer;
        queue_.erase({it->second.due, id});
        timers_.erase(it);
        // Wait for a callback in progress, unless that callback is the caller.
        if (std::this_thread::get_id() != thread_.get_id())
            finished_.wait(lock, [&] { return running_ != id; });
        return 0;
    }

    void Stop()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            wake_.notify_one();
        }
        if (!thread_.joinable())
            return;
        if (std::this_thread::get_id() == thread_.get_id())
            thread_.detach();  // exit called from inside a callback
        else
            thread_.join();
    }

private:
    void Loop()
    {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (queue_.empty()) {
                wake_.wait(lock);
                continue;
            }
            const auto [due, id] = *queue_.begin();
            if (due > Clock::now()) {
                wake_.wait_until(lock, due);
                continue;
            }
            queue_.erase(queue_.begin());
            const Timer timer = timers_.at(id);
            running_ = id;
            lock.unlock();
            timer.callback(id, 0, timer.user, 0, 0);
            lock.lock();
            running_ = 0;
            finished_.notify_all();
            auto it = timers_.find(id);
            if (it == timers_.end())
                continue;  // killed meanwhile
            if (!timer.periodic) {
                timers_.erase(it);
                continue;
            }
            // Fixed rate: the next due time keeps the phase; periods already missed are skipped.
            const auto period = std::chrono::milliseconds(timer.periodMs);
            Clock::time_point next = due + period;
            const Clock::time_point now = Clock::now();
            if (next <= now)
                next += ((now - next) / period + 1) * period;
            it->second.due = next;
            queue_.emplace(next, id);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::map<uint32_t, Timer> timers_;
    std::set<std::pair<Clock::time_point, uint32_t>> queue_;
    uint32_t nextId_ = 1;
    uint32_t running_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

TimerService& Service()
{
    static TimerService* service = [] {
        auto* created = new TimerService;
        std::atexit([] { Service().Stop(); });
        return created;
    }();
    return *service;
}

}  // namespace

uint32_t TimeSetEvent(uint32_t periodMs, uint32_t /*resolutionMs*/, TimerCallback callback, uintptr_t user,
                      bool periodic)
{
    if (periodMs == 0 || !callback) {
        SetLastError(kErrorInvalidParameter);
        return 0;
    }
    return Service().Add(periodMs, callback, user, periodic);
}

uint32_t TimeKillEvent(uint32_t timerId)
{
    return Service().Kill(timerId);
}

}  // namespace cvnHost
