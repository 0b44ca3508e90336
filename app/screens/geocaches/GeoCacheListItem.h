// One geocache as a list row: type icon with status badge, name, size, trackable and picture
// marks, favourite ribbon, rating "terrain/difficulty", distance and direction, Go button.
// A list keeps one as its row template and fills it for every row it paints; the nearby lists
// of the waypoint area do the same. All state lives in the layout's widgets.
#pragma once

#include "AppScreen.h"
#include "GeocacheInterfaces.h"

#include <QStyle>

class QMouseEvent;

class GeoCacheListItem : public AppScreen {
    Q_OBJECT
public:
    static constexpr int kIconSize = 38;
    static constexpr int kRowHeight = 51;

    // Loads the layout; under keypad navigation the Go button is hidden (Right stands for Go).
    explicit GeoCacheListItem(QWidget* parent = nullptr);
    ~GeoCacheListItem() override;

    // Fills every element of the row from the geocache; a null geocache leaves it as it is.
    // moving: the list scrolls kinetically, so no distance or direction is computed.
    static void SetGeocache(QWidget* item, Geocaches::IGeocacheInfoPtr geocache, bool moving);
    // The row button paints as selected, focused or pressed.
    static void SetState(QWidget* item, QStyle::State state);

protected:
    // Left to the list, which scrolls under the finger.
    void mouseMoveEvent(QMouseEvent* event) override;
};
