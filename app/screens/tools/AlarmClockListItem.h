// One row of the alarm list: the on/off icon and text, the alarm's name and its time (or
// "Sunrise" / "Sunset").
#pragma once

#include "AppScreen.h"

#include <QString>

class QMouseEvent;

class AlarmClockListItem : public AppScreen {
public:
    AlarmClockListItem(QWidget* parent, bool state, const QString& name, const QString& timeText);
    ~AlarmClockListItem() override;

    void SetState(bool on);
    void SetName(const QString& name);
    void SetTypeTime(const QString& text);
    // Whether a press at x (the list's press point) falls in the state-toggle zone: strictly
    // between the left edges of "iconState" and "iconSplitter". Never without both.
    bool IsStateIconHit(int x) const;

protected:
    // Left to the list, which scrolls under the finger.
    void mouseMoveEvent(QMouseEvent* event) override;
};
