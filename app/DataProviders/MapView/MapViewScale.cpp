// The map view's scale labels by distance unit and zoom level, the perspective's tilt by level,
// and the automatic zoom on a route.
#include "CvnMapViewProvider.h"

#include "MapUserLayerItems.h"
#include "MapViewZoom.h"

#include <algorithm>

namespace {

// By distance unit (DISTANCE_UNITS 0 to 5), from level 1 up; level 0 has no label.
constexpr const char* kLabels[CvnMapViewProvider::kScaleLabelKinds][kScaleLevelCount - 1] = {
    {"3 m", "8 m", "15 m", "30 m", "60 m", "90 m", "150 m", "240 m", "400 m", "800 m", "1.2 km", "1.6 km", "2.4 km",
     "3.2 km", "4.8 km", "8 km", "12 km", "20 km", "30 km", "60 km", "130 km", "190 km", "320 km", "800 km",
     "1300 km", "1900 km", "3200 km"},
    {"10 ft", "25 ft", "50 ft", "100 ft", "200 ft", "300 ft", "500 ft", "800 ft", "1/4 mi", "1/2 mi", "3/4 mi",
     "1.0 mi", "1.5 mi", "2 mi", "3 mi", "5 mi", "8 mi", "12 mi", "20 mi", "40 mi", "80 mi", "120 mi", "200 mi",
     "500 mi", "800 mi", "1200 mi", "2000 mi"},
    {"3 yd", "8 yd", "17 yd", "30 yd", "70 yd", "100 yd", "170 yd", "270 yd", "1/4 mi", "1/2 mi", "3/4 mi", "1.0 mi",
     "1.5 mi", "2 mi", "3 mi", "5 mi", "8 mi", "12 mi", "20 mi", "40 mi", "80 mi", "120 mi", "200 mi", "500 mi",
     "800 mi", "1200 mi", "2000 mi"},
    {"3 m", "8 m", "15 m", "30 m", "60 m", "90 m", "150 m", "240 m", "400 m", "800 m", "0.6 nm", "1 nm", "1.3 nm",
     "2 nm", "3 nm", "4 nm", "6 nm", "11 nm", "16 nm", "30 nm", "70 nm", "100 nm", "170 nm", "430 nm", "700 nm",
     "1030 nm", "1730 nm"},
    {"10 ft", "25 ft", "50 ft", "100 ft", "200 ft", "300 ft", "500 ft", "800 ft", "1/5 nm", "2/5 nm", "2/3 nm",
     "1 nm", "1.3 nm", "2 nm", "3 nm", "4 nm", "6 nm", "11 nm", "16 nm", "30 nm", "70 nm", "100 nm", "170 nm",
     "430 nm", "700 nm", "1030 nm", "1730 nm"},
    {"1.7 ftm", "4.2 ftm", "8.3 ftm", "16.7 ftm", "33.3 ftm", "50 ftm", "83.3 ftm", "133.3 ftm", "1/5 nm", "2/5 nm",
     "2/3 nm", "1 nm", "1.3 nm", "2 nm", "3 nm", "4 nm", "6 nm", "11 nm", "16 nm", "30 nm", "70 nm", "100 nm",
     "170 nm", "430 nm", "700 nm", "1030 nm", "1730 nm"},
};

// Degrees of the perspective by level; 90 is no tilt.
constexpr double kTiltDegrees[kScaleLevelCount] = {15.0, 15.0, 15.0, 15.0, 15.0, 16.0, 17.0, 18.0, 19.0, 20.0,
                                                   27.0, 28.0, 29.0, 41.0, 90.0, 90.0, 90.0, 90.0, 90.0, 90.0,
                                                   90.0, 90.0, 90.0, 90.0, 90.0, 90.0, 90.0, 90.0};
// The renderer's factor from degrees, as the device uses it (not pi / 180).
constexpr double kTiltRadiansPerDegree = 0.017452006980802792;
constexpr int32_t kWidest = static_cast<int32_t>(kScaleLevelCount) - 1;

}  // namespace

void CvnMapViewProvider::FillScaleLabels()
{
    for (int kind = 0; kind < kScaleLabelKinds; ++kind) {
        auto& table = m_scaleLabels[static_cast<size_t>(kind)];
        table[0] = QString();
        for (size_t level = 1; level < kScaleLevelCount; ++level)
            table[level] = tr(kLabels[kind][level - 1]);
    }
}

void CvnMapViewProvider::OnLanguageChanged() { FillScaleLabels(); }

void CvnMapViewProvider::SetTilt(double angle)
{
    if (MapDrawInterface* draw = MapDraw())
        draw->SetTiltFactor(draw->GetZoomLevel(), static_cast<float>((90.0 - angle) * kTiltRadiansPerDegree));
}

void CvnMapViewProvider::ApplyLevelTilt()
{
    if (MapDrawInterface* draw = MapDraw())
        SetTilt(kTiltDegrees[static_cast<size_t>(std::clamp(draw->GetZoomLevel(), 0, kWidest))]);
}

void CvnMapViewProvider::AutoZoomOnRoute()
{
    MapDrawInterface* draw = MapDraw();
    if (!m_autoZoom || draw == nullptr || m_panMode)
        return;
    double d = (m_routingMethod != 0 ? static_cast<double>(m_maneuver.distance)
                                     : static_cast<double>(m_guidance.distanceToTarget)) *
               0.75;
    if (m_orientation == 0)
        d *= 0.4;
    if (m_perspective)
        d *= m_routingMethod == 0 ? 1.7 : 0.5882352941176471;
    int32_t target = kWidest;
    for (int32_t i = std::clamp(LowestZoomLevel(), 0, kWidest); i <= kWidest; ++i) {
        if (d < ZoomLevelScale(i)) {
            target = i;
            break;
        }
    }
    if (target == 0)
        target = kWidest;
    const int32_t current = draw->GetZoomLevel();
    if (!((target > current && current < kWidest) || (target < current && current > LowestZoomLevel())))
        return;
    if (m_routingMethod == 0) {
        m_zoomAnimator->Start(target);
    } else if (m_returnZoomLevel == 0) {
        // On a road route only zooming in is automatic; the level to come back to is kept.
        if (target < current) {
            m_returnZoomLevel = current;
            m_zoomAnimator->Start(target);
        }
    } else if (target > m_returnZoomLevel) {
        m_zoomAnimator->Start(m_returnZoomLevel);
        m_returnZoomLevel = 0;
    } else {
        m_zoomAnimator->Start(target);
    }
}
