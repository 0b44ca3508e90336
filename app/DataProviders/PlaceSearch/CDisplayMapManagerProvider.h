// The place search's own map view for feature and name lookups, without a screen: made on the
// current map-database handle when first asked, dropped before the maps reload or the device
// powers off, and made again on the next request.
#pragma once

#include <QObject>

class CMapView;

namespace ns_PlaceSearch {

class CDisplayMapManagerProvider : public QObject {
    Q_OBJECT
public:
    static constexpr double kViewExtent = 63.0;
    static constexpr const char* kClientName = "MapPS";

    // Made on the first call; makes the view when there is none.
    static CDisplayMapManagerProvider* Instance();
    CMapView* GetMapView() const { return m_view; }

public slots:
    // Drops the view; the instance stays.
    void DestroyInstance();

private:
    CDisplayMapManagerProvider();
    ~CDisplayMapManagerProvider() override;
    void MakeView();

    CMapView* m_view = nullptr;
};

}  // namespace ns_PlaceSearch
