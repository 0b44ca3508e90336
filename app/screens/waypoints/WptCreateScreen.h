// The choice of how a new waypoint gets its position: the current location, a point on the
// map, typed coordinates or a projection. The waypoint flow that owns it acts on the row.
#pragma once

#include "TescaBaseScreen.h"

#include <QModelIndex>

class WptCreateScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The rows in their order.
    enum Way { kCurrentLocation = 0, kPointOnMap = 1, kCoordinates = 2, kProjection = 3 };

    WptCreateScreen(QObject* owner, QWidget* parent);
    ~WptCreateScreen() override;

signals:
    void WptCreateListItemSelected(int row);

public slots:
    void OnItemClicked(QModelIndex index);

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;
};
