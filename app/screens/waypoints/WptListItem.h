// One row of the waypoint lists: symbol, name, distance, elevation, the direction (an arrow
// relative to the heading while moving, else the compass point of the bearing), favourite
// and media marks and an optional Go button. A list draws every row with one such widget,
// filled per row; while the list flings no distance or direction is computed.
#pragma once

#include "AppScreen.h"
#include "WaypointInterfaces.h"

#include <QStyle>

class QMouseEvent;

class WptListItem : public AppScreen {
    Q_OBJECT
public:
    static constexpr int kIconSize = 38;

    explicit WptListItem(QWidget* parent = nullptr);
    ~WptListItem() override;

    // Shows the waypoint; with scrolling the distance, elevation and direction stay empty.
    void Fill(const Waypoints::IWaypointPtr& waypoint, bool scrolling);
    // The row button's look for the list's style state (pressed, focused).
    void SetButtonState(QStyle::State state);

    // Whether rows offer the Go button (keypad navigation hides it whatever this says).
    void SetGoButton(bool on) { m_go = on; }
    bool GoButton() const { return m_go; }

protected:
    // Drags go to the kinetic list under the row.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_go = true;
};
