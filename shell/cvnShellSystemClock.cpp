#include "cvnIShellClock.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <chrono>

namespace {

// A QTimer in the thread that made it; starts and stops from other threads are queued to it
// in order, so the last call wins.
class cvnCQtShellTimer final : public cvnIShellTimer {
public:
    explicit cvnCQtShellTimer(std::function<void()> onTimeout)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(onTimeout));
    }
    void Start(int ms) override
    {
        QMetaObject::invokeMethod(&m_timer, [this, ms] { m_timer.start(ms); }, Qt::AutoConnection);
    }
    void Stop() override
    {
        QMetaObject::invokeMethod(&m_timer, [this] { m_timer.stop(); }, Qt::AutoConnection);
    }

private:
    QTimer m_timer;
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
