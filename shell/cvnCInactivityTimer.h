// A countdown of inactive seconds, shared through its own reference count: the user-activity
// monitor holds one reference for each listener entry.
#pragma once

#include <atomic>
#include <functional>

class cvnCInactivityTimer {
public:
    cvnCInactivityTimer() = default;
    cvnCInactivityTimer(const cvnCInactivityTimer&) = delete;
    cvnCInactivityTimer& operator=(const cvnCInactivityTimer&) = delete;

    virtual void AddRef();
    // Deletes the timer when the last reference goes.
    virtual void Release();
    virtual void OnTimeout() = 0;
    // One inactive second: counts down while enabled and running; at 0 fires, then starts
    // again when repeating.
    virtual void OnInactiveTick();
    virtual void Reset();
    virtual void SetTimeout(int seconds);
    virtual void Start();
    // Ignores ticks from now on; the remaining count is kept.
    virtual void Stop();
    virtual bool IsEnabled();

    void SetRepeat(bool repeat) { m_repeat = repeat; }
    int Remaining() const { return m_remaining; }
    int Timeout() const { return m_timeout; }

protected:
    virtual ~cvnCInactivityTimer() = default;

    std::atomic<int> m_refs{0};
    // The monitor's thread ticks the countdown while the shell's and the IPC thread set, start
    // and stop it.
    std::atomic<bool> m_enabled{true};
    std::atomic<bool> m_repeat{false};
    std::atomic<int> m_remaining{0};
    std::atomic<int> m_timeout{0};
};

// The shell controller's timers: the controller hands in what to do on time-out and,
// optionally, on every reset.
class cvnCShellInactivityTimer : public cvnCInactivityTimer {
public:
    explicit cvnCShellInactivityTimer(std::function<void()> onTimeout, std::function<void()> onReset = {})
        : m_onTimeout(std::move(onTimeout)), m_onReset(std::move(onReset))
    {
    }
    void OnTimeout() override;
    void Reset() override;

private:
    std::function<void()> m_onTimeout;
    std::function<void()> m_onReset;
};
