// One place-search result as a list row: icon, name, distance, elevation, and an arrow or a
// direction text with the Go button. A list keeps one as its row template and fills it for
// every row it paints; the nearest-objects list draws its rows with it too.
#pragma once

#include "AppScreen.h"
#include "POIListItemData.h"

#include <QStyle>

class QMouseEvent;

class POIListItem : public AppScreen, public IPOIListItemRow {
    Q_OBJECT
public:
    explicit POIListItem(QWidget* parent = nullptr);
    ~POIListItem() override;

    // full: also the name, icon, distance and elevation, not only the direction.
    void Fill(const POIListItemData& data, bool full);
    // The row button paints as selected, focused or pressed.
    void SetPressState(QStyle::State state);

    QWidget* Widget() override { return this; }
    void SetData(const POIListItemData& data, bool full) override { Fill(data, full); }
    void SetButtonState(QStyle::State state) override { SetPressState(state); }

protected:
    // Left to the list, which scrolls under the finger.
    void mouseMoveEvent(QMouseEvent* event) override;
};
