// What each frame does around the drawing: the view on the last position, the arrival
// highlight and where its marker stands.
#include "CvnMapViewProvider.h"

namespace {

// Keeps the highlight from flickering at the radius.
constexpr int32_t kArrivalHysteresis = 30;
constexpr int32_t kIntermediatePoint = 3;

}  // namespace

void CvnMapViewProvider::CenterOnPosition()
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return;
    const bool byHeading = m_orientation != 0 || !m_services.hasActiveRoute();
    const int rotation = byHeading ? GetHeading() : m_guidance.bearingToTarget;
    const int32_t changed = draw->SetCenter(m_lastPosition.position.latitude, m_lastPosition.position.longitude,
                                            static_cast<int16_t>(rotation));
    if (changed != 0)
        emit NorthUpChanged(GetNorthArrowAngle(), GetHeading(), IsHeadingFromGps());
    TellArrowHeading(GetHeading());
}

void CvnMapViewProvider::UpdateArrivalHighlight()
{
    bool show = false;
    if (m_guidance.targetKind != kIntermediatePoint && m_services.hasActiveRoute()) {
        const int64_t radius = int64_t{m_arrivalRadius} + (m_arrivalHighlight ? kArrivalHysteresis : 0);
        if (m_routingMethod != 0)
            show = m_maneuverArrived && radius >= m_maneuver.remainingDistance;
        else
            show = m_guidanceArrived && radius >= int64_t{m_guidance.distanceToTarget};
    }
    m_arrivalHighlight = show;
}

void CvnMapViewProvider::PlaceArrivalMarker()
{
    MapDrawInterface* draw = MapDraw();
    double longitude = 0.0;
    double latitude = 0.0;
    if (draw == nullptr || !m_arrivalHighlight || !m_services.activeRoutePoint(longitude, latitude))
        return;
    EnginePoint point;
    draw->GeoToScreen(&point, longitude, latitude);
    m_arrivalPoint = QPoint(point.x, point.y);
}
