// A saved route's elevation profile: its own point elevations, or the map's elevations along
// its legs when the altimeter source is the map.
#pragma once

#include "CRouteElevationSeries.h"
#include "CVerticalProfile.h"
#include "ITrackVerticalProfile.h"

class CElevationRetriever;

class CRouteVerticalProfile : public CVerticalProfile, public IRouteVerticalProfile {
    Q_OBJECT
public:
    // retriever: the map elevations to resample with; null takes the route's points.
    CRouteVerticalProfile(const QVector<RoutePoint>& points, CElevationRetriever* retriever,
                          QObject* parent = nullptr);

    IGraphViewData* CreateGraphTexts() override;
    void GetDistanceText(QString* out) override { CVerticalProfile::GetDistanceText(out); }
    void GetElevationText(QString* out) override;
    void GetElevationLabel(QString* out) override;

    const CRouteElevationSeries* RouteSeries() const { return m_route; }
    QString NetChangeTextOfSeries() const { return m_netChangeText; }
    QString TotalDistanceTextOfSeries() const { return m_totalDistanceText; }

private:
    const CRouteElevationSeries* m_route = nullptr;
};

// The setting that chooses the map's elevations (value 1).
constexpr uint32_t kAltimeterSourceSetting = 0x1B001162;

// The profile of a route's points; with the map as altimeter source and map elevations ready,
// resampled on them.
IRouteVerticalProfile_Ptr CreateRouteVerticalProfile(const QVector<RoutePoint>& points);
