#include "CvnControlTimer.h"

#include <QBasicTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>

namespace CorvanaControls {
namespace {

// A QBasicTimer needs an object to deliver its events to: a small one of its own.
class BasicTimer final : public QObject, public IControlTimer {
public:
    explicit BasicTimer(std::function<void()> fire) : m_fire(std::move(fire)) {}
    ~BasicTimer() override { m_timer.stop(); }
    void Start(int intervalMs) override { m_timer.start(intervalMs, this); }
    void Stop() override { m_timer.stop(); }
    bool IsActive() const override { return m_timer.isActive(); }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == m_timer.timerId())
            m_fire();
    }

private:
    QBasicTimer m_timer;
    std::function<void()> m_fire;
};

class ChildTimer final : public IControlTimer {
public:
    ChildTimer(QObject* owner, std::function<void()> fire) : m_timer(new QTimer(owner))
    {
        QObject::connect(m_timer, &QTimer::timeout, m_timer, std::move(fire));
    }
    // The owner may have deleted its child already.
    ~ChildTimer() override { delete m_timer.data(); }
    void Start(int intervalMs) override
    {
        if (m_timer)
            m_timer->start(intervalMs);
    }
    void Stop() override
    {
        if (m_timer)
            m_timer->stop();
    }
    bool IsActive() const override { return m_timer && m_timer->isActive(); }

private:
    QPointer<QTimer> m_timer;
};

class QtTimers final : public IControlTimerSource {
public:
    std::unique_ptr<IControlTimer> Create(Kind kind, QObject* owner, std::function<void()> fire) override
    {
        if (kind == Kind::Basic)
            return std::make_unique<BasicTimer>(std::move(fire));
        return std::make_unique<ChildTimer>(owner, std::move(fire));
    }
};

QtTimers g_qtTimers;
IControlTimerSource* g_source = &g_qtTimers;

}  // namespace

void SetControlTimerSource(IControlTimerSource* source)
{
    g_source = source ? source : &g_qtTimers;
}

IControlTimerSource& GetControlTimerSource()
{
    return *g_source;
}

}  // namespace CorvanaControls
