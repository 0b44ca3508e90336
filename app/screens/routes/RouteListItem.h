// One row of the route list: icon, name, point count, distance to the first point, elevation
// change, favourite and media marks and the Go button. The list paints every row with one such
// widget, filled per row.
#pragma once

#include "AppScreen.h"
#include "RouteInterfaces.h"

class CvnPushButton;
class QMouseEvent;

class RouteListItem : public AppScreen {
    Q_OBJECT
public:
    explicit RouteListItem(QWidget* parent = nullptr);
    ~RouteListItem() override;

    CvnPushButton* RowButton() const { return m_rowButton; }
    // Shows the route's marks; with full (painting, not a hit test) also its icon and texts.
    void Fill(Routes::IRouteDataInfo& route, bool full);

protected:
    // Drags go to the kinetic list under the row.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    CvnPushButton* m_rowButton = nullptr;
};
