// A timebase for kinetic scrolling that moves only when the test says: its clock is stepped
// by hand and the 20 ms ticks run when the test runs them. Installed while it lives; build
// the scrolling widgets after it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "KineticTimebase.h"

namespace cvnWidgetTesting {

class ManualKineticTimebase final : public CorvanaControls::IKineticTimebase {
public:
    ManualKineticTimebase();
    ~ManualKineticTimebase() override;

    qint64 NowMs() const override { return m_now; }
    std::unique_ptr<CorvanaControls::IKineticTicker> CreateTicker(std::function<void()> tick) override;

    void Advance(qint64 ms) { m_now += ms; }
    // Runs one tick of every running ticker, as 20 ms passing would (the clock moves too).
    void Tick();
    // Ticks until no ticker runs, at most the limit; the ticks run.
    int TickUntilIdle(int limit = 1000);
    bool AnyRunning() const;

private:
    class Ticker;
    qint64 m_now = 1000;
    std::vector<Ticker*> m_tickers;
};

}  // namespace cvnWidgetTesting
