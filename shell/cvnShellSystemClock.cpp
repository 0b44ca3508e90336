#include "cvnIShellClock.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>

namespace {

// A QTimer in the thread that made it. A call from another thread is queued to it while a call
// on its own thread runs at once, so a queued call can land after a later one: each call
// begins a generation, and only the newest generation's call is applied and its time-out
// delivered. A round that starts while the stop of the last one is still queued keeps its timer.
class cvnCQtShellTimer final : public cvnIShellTimer {
public:
    explicit cvnCQtShellTimer(std::function<void()> onTimeout) : m_onTimeout(std::move(onTimeout))
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            // Armed by a call that a newer one, still queued, replaces.
            if (m_armed == m_generation.load())
                m_onTimeout();
        });
    }
    void Start(int ms) override
    {
        const uint64_t generation = ++m_generation;
        QMetaObject::invokeMethod(&m_timer, [this, ms, generation] {
            if (generation != m_generation.load())
                return;
            m_armed = generation;
            m_timer.start(ms);
        }, Qt::AutoConnection);
    }
    void Stop() override
    {
        const uint64_t generation = ++m_generation;
        QMetaObject::invokeMethod(&m_timer, [this, generation] {
            if (generation == m_generation.load())
                m_timer.stop();
        }, Qt::AutoConnection);
    }

private:
    std::function<void()> m_onTimeout;
    QTimer m_timer;
    std::atomic<uint64_t> m_generation{0};
    uint64_t m_armed = 0;  // the timer's thread only
};

class cvnCSystemShellClock final : public cvnIShellClock {
public:
    uint32_t WaitAny(std::span<cvnHost::Waitable* const> objects, uint32_t timeoutMs) override
    {
        return cvnHost::WaitAny(objects, timeoutMs);
    }
    std::unique_ptr<cvnIShellTimer> CreateTimer(std::function<void()> onTimeout) override
    {
        return std::make_unique<cvnCQtShellTimer>(std::move(onTimeout));
    }
    uint64_t Now() const override
    {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    }
};

}  // namespace

cvnIShellClock& cvnShellSystemClock()
{
    static cvnCSystemShellClock* clock = new cvnCSystemShellClock;  // monitors' threads may outlive statics
    return *clock;
}
