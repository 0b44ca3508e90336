// Control timers that run only when the test steps the clock: Advance fires every timer whose
// time comes in the step, in time order, a repeating one once per interval. Installed while
// it lives; build the widgets after it.
#pragma once

#include <vector>

#include "CvnControlTimer.h"

namespace cvnWidgetTesting {

class ManualControlTimers final : public CorvanaControls::IControlTimerSource {
public:
    ManualControlTimers();
    ~ManualControlTimers() override;

    std::unique_ptr<CorvanaControls::IControlTimer> Create(Kind kind, QObject* owner,
                                                           std::function<void()> fire) override;

    // Moves the clock on by the milliseconds, firing what falls due on the way.
    void Advance(int ms);
    int ActiveCount() const;

private:
    class Timer;
    long long m_now = 0;
    std::vector<Timer*> m_timers;
};

}  // namespace cvnWidgetTesting
