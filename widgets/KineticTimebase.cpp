#include "KineticTimebase.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QTimerEvent>

namespace CorvanaControls {
namespace {

// A QObject without parent that owns the timer, so the mix-in need not be a QObject itself.
class QtTicker final : public QObject, public IKineticTicker {
public:
    explicit QtTicker(std::function<void()> tick) : m_tick(std::move(tick)) {}

    void Start(int intervalMs) override
    {
        if (!m_timer.isActive())
            m_timer.start(intervalMs, this);
    }
    void Stop() override { m_timer.stop(); }
    bool IsActive() const override { return m_timer.isActive(); }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == m_timer.timerId())
            m_tick();
        else
            QObject::timerEvent(event);
    }

private:
    std::function<void()> m_tick;
    QBasicTimer m_timer;
};

class QtTimebase final : public IKineticTimebase {
public:
    QtTimebase() { m_clock.start(); }

    qint64 NowMs() const override { return m_clock.elapsed(); }

    std::unique_ptr<IKineticTicker> CreateTicker(std::function<void()> tick) override
    {
        return std::make_unique<QtTicker>(std::move(tick));
    }

private:
    QElapsedTimer m_clock;
};

IKineticTimebase* g_timebase = nullptr;

IKineticTimebase& DefaultTimebase()
{
    static QtTimebase timebase;
    return timebase;
}

}  // namespace

void SetKineticTimebase(IKineticTimebase* timebase)
{
    g_timebase = timebase;
}

IKineticTimebase& GetKineticTimebase()
{
    return g_timebase ? *g_timebase : DefaultTimebase();
}

}  // namespace CorvanaControls
