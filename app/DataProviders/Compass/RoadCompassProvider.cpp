#include "RoadCompassProvider.h"

#include "ActiveRouteServices.h"
#include "PointInfo.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "cvnGeodesy.h"
#include "cvnMagneticDeclination.h"

namespace {

const uint32_t kNorthReferenceId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::NORTH_REFERENCE);
// NORTH_REFERENCE's first value.
constexpr int kMagneticNorth = 0;

// The route states in which the route has a current point to steer to.
bool IsGuidedState(int state)
{
    return state == 0 || state == 1;
}

QList<cvnData*> RoadCompassItems()
{
    QList<cvnData*> items;
    items << new cvnCDataItem<cvnOffRoadGuidanceData_t>(RoadCompassProvider::kGuidanceId, true);
    items << MakeSettingItems({kNorthReferenceId});
    return items;
}

}  // namespace

RoadCompassProvider::RoadCompassProvider(DeclinationSource declination)
    : CvnDataConsumer(RoadCompassItems()), m_declination(declination != nullptr ? declination : &cvnMagneticDeclination)
{
    Subscribe(kGuidanceId);
    Subscribe(kNorthReferenceId);
}

RoadCompassProvider::~RoadCompassProvider()
{
    Unsubscribe(kGuidanceId);
    Unsubscribe(kNorthReferenceId);
}

int RoadCompassProvider::HasActiveRoute()
{
    return GetActiveRouteServices().HasActiveRoute() ? 1 : 0;
}

double RoadCompassProvider::GetDistanceToTarget()
{
    return static_cast<double>(m_guidance.distanceToTarget);
}

double RoadCompassProvider::GetCrossTrackError()
{
    const double error = static_cast<double>(m_guidance.crossTrackError);
    return m_guidance.steerLeft != 0 ? -error : error;
}

double RoadCompassProvider::GetTargetBearing(double& bearing)
{
    IActiveRouteServices& routes = GetActiveRouteServices();
    ActiveRouteState route;
    if (!routes.ActiveRoute(route) || !IsGuidedState(route.state))
        return 0.0;
    PointInfo point;
    if (!routes.RoutePoint(route.currentPointIndex, point))
        return 0.0;

    double azimuth = bearing;
    const double distance =
        cvnGeoInverse(route.originLatitude, route.originLongitude, point.latitude, point.longitude, &azimuth, nullptr, 0);
    if (m_magnetic)
        azimuth -= m_declination(static_cast<float>(route.originLatitude), static_cast<float>(route.originLongitude),
                                 kDeclinationYear);
    bearing = azimuth;
    return distance;
}

void RoadCompassProvider::OnDataArrived(int dataId, int index)
{
    const auto id = static_cast<uint32_t>(dataId);
    if (id == kNorthReferenceId) {
        cvnCSettingValue value;
        if (ReadSettingItem(FindData(id, index), value))
            m_magnetic = value.GetInt() == kMagneticNorth;
    } else if (id == kGuidanceId) {
        // A failed lock keeps the last copy.
        ReadItemRecord(FindData(id, index), m_guidance);
    }
}
