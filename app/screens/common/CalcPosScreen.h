// The pop-up shown while the device averages its position for a more exact waypoint or
// geocache location: a running animation, the seconds left, the state of the averaging, the
// position reached so far and its accuracy, and Done once the average is complete. When the
// countdown runs out first the averaging has failed: a box says so and the pop-up closes.
//
// The opener finds the pop-up among its children and feeds it with UpdateDisplay; the pop-up
// never talks to the position provider. Under keypad navigation it takes every key of the
// application while it exists.
#pragma once

#include "CvnPopupHandler.h"
#include "UiClock.h"

#include <QString>

#include <memory>

namespace UserDataObjects {
class CPositionInfo;
}

class CalcPosScreen : public CvnPopupHandler {
    Q_OBJECT
public:
    explicit CalcPosScreen(QWidget* parent);
    ~CalcPosScreen() override;

    // Status 0 complete, 1 averaging with a fix, 2 moving, 3 poor signal; nothing once complete.
    void UpdateDisplay(const std::shared_ptr<UserDataObjects::CPositionInfo>& position, const QString& accuracy,
                       int status);

    int Countdown() const { return m_countdown; }
    bool IsDone() const { return m_isDone; }
    bool IsTimerActive() const { return m_timer && m_timer->IsActive(); }

    // The seconds the next pop-up counts down from (120 at program start).
    static int AveragingSeconds();
    static void SetAveragingSecondsForTest(int seconds);

protected:
    void OnLayoutLoaded() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSecond();
    void LayoutCountdown();
    int WordIndent() const;

    int m_countdown = 0;
    bool m_isDone = false;
    std::unique_ptr<IUiTimer> m_timer;
};
