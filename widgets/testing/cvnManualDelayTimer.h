// A delay timer for the widget library that runs nothing by itself: the test sees the delays
// asked for and runs them when it chooses, as if their time had come. Installed while it
// lives.
#pragma once

#include <QByteArray>
#include <QPointer>
#include <vector>

#include "CvnDelayTimer.h"

namespace cvnWidgetTesting {

class ManualDelayTimer final : public CorvanaControls::IDelayTimer {
public:
    ManualDelayTimer();
    ~ManualDelayTimer() override;

    void Start(int milliseconds, QObject* receiver, const char* slot) override;

    // The delays, in milliseconds, asked for and not yet run.
    std::vector<int> Pending() const;
    // Runs every pending delay whose receiver still exists.
    void RunAll();

private:
    struct Delay {
        int milliseconds;
        QPointer<QObject> receiver;
        QByteArray slot;
    };
    std::vector<Delay> m_pending;
};

}  // namespace cvnWidgetTesting
