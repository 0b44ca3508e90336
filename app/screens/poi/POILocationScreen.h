// A point of interest's position in the primary and the secondary coordinate systems, with
// their datums, entry widgets and the elevation. With keypad navigation Up and Down step among
// three stops: the subtitle, the primary coordinates and the elevation.
#pragma once

#include "PlaceSearchObjects.h"
#include "TescaBaseScreen.h"
#include "cvnCoordDataProvider.h"

#include <QPointer>

#include <array>

class ICommonSettings;
class POIHeaderItem;
namespace UserDataObjects {
class CPositionInfo;
}

class POILocationScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    static constexpr int kStopCount = 3;

    POILocationScreen(ICommonSettings* settings, QObject* flow, QWidget* parent);
    ~POILocationScreen() override;

public slots:
    void OnItemUpdated();

protected:
    void OnLayoutLoaded() override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void DrawSystem(UserDataObjects::CPositionInfo& info, bool primary);

    ICommonSettings* m_settings = nullptr;
    cvnCoordDataProvider m_coordinates;
    const ns_PlaceSearch::ISearchableMapObject* m_object = nullptr;
    QPointer<POIHeaderItem> m_header;
    std::array<QPointer<QWidget>, kStopCount> m_stops;
};
