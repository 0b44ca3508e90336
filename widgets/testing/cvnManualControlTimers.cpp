#include "cvnManualControlTimers.h"

#include <algorithm>

namespace cvnWidgetTesting {

class ManualControlTimers::Timer final : public CorvanaControls::IControlTimer {
public:
    Timer(ManualControlTimers& source, std::function<void()> fire) : m_source(source), m_fire(std::move(fire))
    {
        m_source.m_timers.push_back(this);
    }
    ~Timer() override
    {
        auto& timers = m_source.m_timers;
        timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    }
    void Start(int intervalMs) override
    {
        m_interval = std::max(intervalMs, 1);
        m_due = m_source.m_now + m_interval;
        m_active = true;
    }
    void Stop() override { m_active = false; }
    bool IsActive() const override { return m_active; }

    ManualControlTimers& m_source;
    std::function<void()> m_fire;
    int m_interval = 0;
    long long m_due = 0;
    bool m_active = false;
};

ManualControlTimers::ManualControlTimers()
{
    CorvanaControls::SetControlTimerSource(this);
}

ManualControlTimers::~ManualControlTimers()
{
    CorvanaControls::SetControlTimerSource(nullptr);
}

std::unique_ptr<CorvanaControls::IControlTimer> ManualControlTimers::Create(Kind, QObject*,
                                                                            std::function<void()> fire)
{
    return std::make_unique<Timer>(*this, std::move(fire));
}

void ManualControlTimers::Advance(int ms)
{
    const long long until = m_now + ms;
    for (;;) {
        // The timers may start, stop or destroy one another while they fire: look again each time.
        Timer* next = nullptr;
        for (Timer* timer : m_timers)
            if (timer->m_active && timer->m_due <= until && (!next || timer->m_due < next->m_due))
                next = timer;
        if (!next)
            break;
        m_now = next->m_due;
        next->m_due += next->m_interval;
        next->m_fire();
    }
    m_now = until;
}

int ManualControlTimers::ActiveCount() const
{
    return static_cast<int>(std::count_if(m_timers.begin(), m_timers.end(), [](Timer* t) { return t->m_active; }));
}

}  // namespace cvnWidgetTesting
