#include "UiClock.h"

#include "cvnHost.h"
#include "cvnOSAbstraction.h"

#include <QTimer>

namespace {

class QtUiTimer final : public IUiTimer {
public:
    explicit QtUiTimer(std::function<void()> timeout)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [callback = std::move(timeout)] { callback(); });
    }
    void Start(int intervalMs) override { m_timer.start(intervalMs); }
    void Stop() override { m_timer.stop(); }
    bool IsActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class HostUiClock final : public IUiClock {
public:
    uint32_t TickCount() override { return cvnHost::TickCount(); }
    std::unique_ptr<IUiTimer> CreateTimer(std::function<void()> timeout) override
    {
        return std::make_unique<QtUiTimer>(std::move(timeout));
    }
};

HostUiClock g_hostClock;
IUiClock* g_clock = nullptr;

}  // namespace

void IUiClock::Sleep(uint32_t milliseconds)
{
    cvnOS_Sleep(milliseconds);
}

void SetUiClock(IUiClock* clock)
{
    g_clock = clock;
}

IUiClock& GetUiClock()
{
    return g_clock ? *g_clock : g_hostClock;
}
