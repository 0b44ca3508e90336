#include "cvnManualKineticTimebase.h"

#include <algorithm>

#include "Kinetic.h"

namespace cvnWidgetTesting {

class ManualKineticTimebase::Ticker final : public CorvanaControls::IKineticTicker {
public:
    Ticker(ManualKineticTimebase& owner, std::function<void()> tick) : m_owner(owner), tick(std::move(tick))
    {
        m_owner.m_tickers.push_back(this);
    }
    ~Ticker() override
    {
        auto& tickers = m_owner.m_tickers;
        tickers.erase(std::remove(tickers.begin(), tickers.end(), this), tickers.end());
    }

    void Start(int) override { active = true; }
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }

    ManualKineticTimebase& m_owner;
    std::function<void()> tick;
    bool active = false;
};

ManualKineticTimebase::ManualKineticTimebase()
{
    CorvanaControls::SetKineticTimebase(this);
}

ManualKineticTimebase::~ManualKineticTimebase()
{
    CorvanaControls::SetKineticTimebase(nullptr);
}

std::unique_ptr<CorvanaControls::IKineticTicker> ManualKineticTimebase::CreateTicker(std::function<void()> tick)
{
    return std::make_unique<Ticker>(*this, std::move(tick));
}

void ManualKineticTimebase::Tick()
{
    m_now += Kinetic::kTickMs;
    // A tick may build or destroy scrollers: run over a copy, each only while it still exists.
    const std::vector<Ticker*> running = m_tickers;
    for (Ticker* ticker : running) {
        if (std::find(m_tickers.begin(), m_tickers.end(), ticker) != m_tickers.end() && ticker->active)
            ticker->tick();
    }
}

int ManualKineticTimebase::TickUntilIdle(int limit)
{
    int ticks = 0;
    while (AnyRunning() && ticks < limit) {
        Tick();
        ++ticks;
    }
    return ticks;
}

bool ManualKineticTimebase::AnyRunning() const
{
    return std::any_of(m_tickers.begin(), m_tickers.end(), [](const Ticker* ticker) { return ticker->active; });
}

}  // namespace cvnWidgetTesting
