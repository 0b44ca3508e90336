// One row of the point-of-interest lists (the nearest objects, the place lists) as its row
// widget shows it: the list fills the record, the row widget draws it. Constructed empty.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStyle>

class QWidget;

struct POIListItemData {
    QPixmap icon;
    QString name;
    QString distance;
    QString elevation;
    // Status of the direction indicator (1 north ... 8 north-west) when useIndicator is set.
    int directionState = 0;
    // Shown in place of the indicator when useIndicator is clear.
    QString directionText;
    // Hides the direction text, the indicator and the row's Go button.
    bool hideDirection = false;
    bool useIndicator = false;
};

// The row widget of those lists as a list drives it. The place-search screens own the widget
// class; a list that draws its rows with it gets one through the maker its screen is given.
class IPOIListItemRow {
public:
    virtual ~IPOIListItemRow() = default;
    // The widget itself (without parent, kept hidden: the list renders it into each row).
    virtual QWidget* Widget() = 0;
    // full: also the icon, name, distance and elevation, not only the direction.
    virtual void SetData(const POIListItemData& data, bool full) = 0;
    // The state of the row's own button, as the list draws the row.
    virtual void SetButtonState(QStyle::State state) = 0;
};
