#include "MapDrawEngine.h"

#include "DualCanvas.h"
#include "GroundProjection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kLargestScale = 3174796.8;   // level 27
constexpr int32_t kSlowRotationLevel = 21;    // from here on the map is drawn north-up
constexpr int32_t kHeadingHoldLimit = 45;     // headingHold x degrees that turns the map
constexpr int32_t kHeadingJitter = 3;         // degrees that do not count as a turn
constexpr double kScreenSize = 60000.0;   // the view control's screen-size value

// Difference of two headings folded into 0..180 degrees.
int32_t HeadingDifference(int32_t a, int32_t b)
{
    int32_t d = (a - b) % 360;
    if (d < 0)
        d += 360;
    return d > 180 ? 360 - d : d;
}

int16_t LowHalf(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v))); }

}  // namespace

const std::array<double, MapDrawEngine::kZoomLevels> MapDrawEngine::kZoomScales = {
    3.0,        3.0,         8.0,        15.0,       30.48,      60.96,      91.44,
    152.4,      243.84,      396.8496,   793.6992,   1190.5488,  1587.3984,  2381.0976,
    3174.7968,  4762.1952,   7936.992,   12699.1872, 19238.976,  31747.968,  63495.936,
    126991.872, 190487.808,  317479.68,  793699.2,   1269918.72, 1904878.08, 3174796.8};

const std::array<float, MapDrawEngine::kZoomLevels> MapDrawEngine::kDefaultTiltFactors = {
    1.2f, 1.2f, 0.9f, 0.8f, 0.72f, 0.72f, 0.65f, 0.65f, 0.55f, 0.55f, 0.45f, 0.35f, 0.25f, 0.0f,
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f};

const std::array<int16_t, 10> MapDrawEngine::kPanSteps = {3, 3, 6, 6, 9, 9, 12, 12, 15, 15};

int32_t MapDrawEngine::minZoomLevel = 4;

void MapDrawEngine::SetUnits(int32_t unitSystem, int32_t elevationUnits)
{
    m_unitSystem = unitSystem;
    if (m_mapView)
        m_mapView->SetUnitType(unitSystem);
    m_elevationUnits = elevationUnits != 0 ? elevationUnits : ((unitSystem & 1) != 0 ? 2 : 1);
    if (m_mapView)
        m_mapView->SetElevationUnits(m_elevationUnits == 1);
}

void MapDrawEngine::SetAnchor(int32_t x, int32_t y)
{
    m_anchorX = x;
    m_anchorY = y;
    m_redraw = 1;
}

void MapDrawEngine::CentreWindow()
{
    m_windowX = m_drawRect.left + ((m_drawRect.right - m_drawRect.left) - (m_screenRect.right - m_screenRect.left)) / 2;
    m_windowY = m_drawRect.top + ((m_drawRect.bottom - m_drawRect.top) - (m_screenRect.bottom - m_screenRect.top)) / 2;
}

EnginePoint MapDrawEngine::FlatPoint(int32_t x, int32_t y) const
{
    EnginePoint p{x, y};
    if (m_displayMode == 1)
        m_drawer->Projection().Unproject(x, y, &p.x, &p.y);
    return p;
}

EnginePoint MapDrawEngine::GeoToScreen(double longitude, double latitude) const
{
    EnginePoint p;
    if (!m_mapView)
        return p;
    m_mapView->GeoToView(longitude, -latitude, &p.x, &p.y);
    if (m_displayMode == 1)
        m_drawer->Projection().Project(p.x, p.y, &p.x, &p.y);
    return p;
}

void MapDrawEngine::ScreenToGeo(int32_t x, int32_t y, double* longitude, double* latitude) const
{
    const EnginePoint flat = FlatPoint(x, y);
    double px = 0.0, py = 0.0;
    if (m_mapView)
        m_mapView->ScreenToPlane(flat.x, flat.y, &px, &py);
    *longitude = px;
    *latitude = -py;
}

int32_t MapDrawEngine::SetRequested(double latitude, double longitude, int16_t heading)
{
    if (latitude == m_requestedCentre.latitude && longitude == m_requestedCentre.longitude &&
        heading == m_requestedCentre.heading)
        return 0;
    m_requestedCentre.latitude = latitude;
    m_requestedCentre.longitude = longitude;
    m_requestedCentre.heading = heading;
    m_viewCentre = m_requestedCentre;
    m_pendingPanX = m_pendingPanY = 0;
    m_redraw = 1;
    return 1;
}

int32_t MapDrawEngine::SetHome(double latitude, double longitude, int16_t heading)
{
    if (latitude == m_homePosition.latitude && longitude == m_homePosition.longitude &&
        heading == m_homePosition.heading)
        return 0;
    m_homePosition.latitude = latitude;
    m_homePosition.longitude = longitude;
    m_homePosition.heading = heading;
    return 1;
}

void MapDrawEngine::UpdateView()
{
    if (!m_mapView)
        return;
    // 1. The centre: the followed position, the middle of the panned screen window, or the last.
    double zx = m_viewCentre.longitude, zy = -m_viewCentre.latitude;
    if (m_tracking) {
        zx = m_requestedCentre.longitude;
        zy = -m_requestedCentre.latitude;
    } else if (m_pendingPanX != 0 || m_pendingPanY != 0) {
        m_mapView->ScreenToPlane(m_windowX + (m_screenRect.left + m_screenRect.right) / 2,
                                 m_windowY + (m_screenRect.top + m_screenRect.bottom) / 2, &zx, &zy);
    }
    // 2. The heading the map turns to.
    const bool turns = (m_rotationMode && m_zoomLevel < kSlowRotationLevel) || m_displayMode == 1;
    const int16_t h = turns ? m_requestedCentre.heading : 0;
    m_appliedPanX = m_appliedPanY = 0;

    // 3. Longitude into -180..180 (one step for whole turns, so a huge value cannot loop), then
    // the plane's bounds.
    if (std::isfinite(zx) && std::fabs(zx) > 540.0)
        zx = std::remainder(zx, 360.0);
    while (zx < -180.0)
        zx += 360.0;
    while (zx > 180.0)
        zx -= 360.0;
    if (!(std::fabs(zx) <= 180.0) || !(zy > -90.0 && zy < 90.0)) {
        zx = std::isnan(zx) ? 0.0 : std::clamp(zx, -180.0, 180.0);
        zy = std::isnan(zy) ? 0.0 : std::clamp(zy, -90.0, 90.0);
        m_pendingPanX = m_pendingPanY = 0;
    }
    m_viewCentre.longitude = zx;
    m_viewCentre.latitude = -zy;
    m_viewCentre.heading = h;

    // 4. Move by the pending offset, or centre anew.
    if (m_pendingPanX != 0 || m_pendingPanY != 0) {
        m_mapView->SetScreenOffset(1.0);
        int32_t ax = 0, ay = 0;
        m_mapView->PanBy(m_pendingPanX, m_pendingPanY, &ax, &ay);
        m_appliedPanX = ax;
        m_appliedPanY = ay;
        if (ax != m_pendingPanX || ay != m_pendingPanY) {
            m_mapView->SetCenterAndRotation(zx, zy, m_scale, -h);
            m_appliedPanX = m_pendingPanX;
            m_appliedPanY = m_pendingPanY;
        }
    } else {
        m_mapView->SetCenterAndRotation(zx, zy, m_scale, -h);
    }
    // 5.
    m_pendingPanX = m_pendingPanY = 0;
    CentreWindow();

    // 6. The followed position goes to the anchor point rather than the bitmap's centre.
    if (m_tracking) {
        const EnginePoint a = FlatPoint(m_windowX + m_anchorX, m_windowY + m_anchorY);
        double px = 0.0, py = 0.0;
        m_mapView->ScreenToPlane(m_drawRect.right - a.x, m_drawRect.bottom - a.y, &px, &py);
        m_mapView->SetCenterAndRotation(px, py, m_scale, -h);
    }
}

bool MapDrawEngine::WindowInsideBitmap() const
{
    return m_windowX >= 0 && m_windowY >= 0 &&
           int64_t{m_windowX} <= int64_t{m_drawWidth} + m_screenRect.left - m_screenRect.right &&
           int64_t{m_windowY} <= int64_t{m_drawHeight} + m_screenRect.top - m_screenRect.bottom;
}

bool MapDrawEngine::NeedsRedraw()
{
    if (m_displayMode != 1 && WindowInsideBitmap())
        return false;
    m_redraw = 1;
    return true;
}

void MapDrawEngine::SelectZoomLevel(int32_t index)
{
    m_zoomLevel = index;
    m_scale = kZoomScales[static_cast<size_t>(index)];
    SetDisplayMode(m_displayMode);
    UpdateView();
    m_redraw = 1;
    m_pointerDown = 0;
    m_keyPanRepeat = 0;
}

void MapDrawEngine::SetZoomLevel(int32_t index)
{
    if (index < minZoomLevel || index > kMaxZoomLevel)
        return;
    if (index == m_zoomLevel && m_scale == kZoomScales[static_cast<size_t>(index)])
        return;
    SelectZoomLevel(index);
}

void MapDrawEngine::SetScale(double scale)
{
    if (!(scale >= kZoomScales[static_cast<size_t>(minZoomLevel)]) || scale > kLargestScale || scale == m_scale)
        return;
    m_scale = scale;
    SetDisplayMode(m_displayMode);
    UpdateView();
    m_redraw = 1;
    m_keyPanRepeat = 0;
}

int32_t MapDrawEngine::FitBox(double lon1, double lon2, double lat1, double lat2)
{
    if (!m_mapView)
        return 0;
    m_mapView->SetProjectionBox(lon1, lon2, -lat1, -lat2);
    double cx = 0.0, cy = 0.0;
    m_mapView->GetCenter(&cx, &cy);
    const double fitted = m_mapView->GetScale();

    int32_t level = kMaxZoomLevel;
    for (int32_t i = minZoomLevel; i < kMaxZoomLevel; ++i) {
        if (kZoomScales[static_cast<size_t>(i)] > fitted) {
            level = i;
            break;
        }
    }
    if (level != m_zoomLevel || m_scale != kZoomScales[static_cast<size_t>(level)])
        SelectZoomLevel(level);

    m_tracking = 0;
    if (-cy == m_requestedCentre.latitude && cx == m_requestedCentre.longitude)
        return 1;
    m_requestedCentre.latitude = -cy;
    m_requestedCentre.longitude = cx;
    m_viewCentre = m_requestedCentre;
    m_pendingPanX = m_pendingPanY = 0;
    m_redraw = 1;
    return 0;
}

// A heading change in heading-up mode turns the map only through the hysteresis: the view keeps
// its heading until headingHold x the difference passes 45 degrees, so small wavering does not
// redraw every fix.
int32_t MapDrawEngine::SetCenter(double latitude, double longitude, int16_t heading)
{
    if (!(latitude < 180.0 && latitude > -180.0 && longitude < 180.0 && longitude > -180.0))
        return 0;
    bool kept = false;
    if (m_tracking) {
        const EnginePoint p1 = GeoToScreen(longitude, latitude);
        const EnginePoint p2 = GeoToScreen(m_viewCentre.longitude, m_viewCentre.latitude);
        const int32_t t = (m_drawRect.right - m_drawRect.left) - (m_screenRect.right - m_screenRect.left);
        const int32_t v = (m_drawRect.bottom - m_drawRect.top) - (m_screenRect.bottom - m_screenRect.top);
        m_windowX = p1.x - p2.x + t / 2;
        m_windowY = p1.y - p2.y + v / 2;
        const bool onCentre = p1.x == p2.x && p1.y == p2.y;
        kept = onCentre || !NeedsRedraw();
        if (!m_rotationMode && heading != m_homePosition.heading)
            kept = false;
        if (!kept)
            SetRequested(latitude, longitude, heading);
    }
    const bool homeChanged = SetHome(latitude, longitude, heading) != 0;
    if (homeChanged && m_tracking && m_rotationMode && m_zoomLevel < kSlowRotationLevel) {
        const int32_t d = HeadingDifference(m_viewCentre.heading, heading);
        if (int64_t{m_headingHold} * d > kHeadingHoldLimit) {
            m_requestedCentre.heading = heading;
            m_redraw = 1;
            m_headingHold = 1;
        } else {
            m_headingHold = d <= kHeadingJitter ? 1 : m_headingHold + 1;
        }
    }
    return (m_redraw || !kept) ? 1 : 0;
}

int32_t MapDrawEngine::ShowPosition(double latitude, double longitude)
{
    m_tracking = 0;
    return SetRequested(latitude, longitude, m_requestedCentre.heading);
}

void MapDrawEngine::RestoreView()
{
    m_tracking = 1;
    m_pointerDown = 0;
    m_pendingPanX = m_pendingPanY = 0;
    SetRequested(m_homePosition.latitude, m_homePosition.longitude, m_homePosition.heading);
    UpdateView();
    m_redraw = 1;
    m_keyPanRepeat = 0;
}

int16_t MapDrawEngine::GetRotation() const
{
    if ((m_rotationMode && m_zoomLevel < kSlowRotationLevel) || m_displayMode == 1)
        return m_requestedCentre.heading;
    return 0;
}

void MapDrawEngine::SetDisplayMode(int32_t mode)
{
    if (mode == m_displayMode && mode == 0)
        return;
    if (mode != m_displayMode) {
        double cx = 0.0, cy = 0.0;
        if (m_mapView)
            m_mapView->GetCenter(&cx, &cy);
        const int32_t level = std::clamp(m_drawer->SymbolLevel(), 0, kMaxZoomLevel);
        const double x = mode == 1 ? m_viewParams[2] : 0.0;
        m_mapView.reset();
        m_mapView = m_opener.Open(m_viewParams[0] + x, x + m_viewParams[1], "Map", 1);
        SetUnits(m_unitSystem, m_elevationUnits);
        if (m_mapView) {
            m_mapView->SetScreenSize(kScreenSize);
            m_mapView->SetViewRect(0, 0, m_drawWidth, m_drawHeight);
            m_mapView->SetDataFlag(1);
            m_mapView->SetCenterAndRotation(cx, cy, kZoomScales[static_cast<size_t>(level)], -m_viewCentre.heading);
            m_drawer->AttachTarget(m_canvas.get(), m_mapView.get(), m_symbolSet.get());
        }
    }
    m_displayMode = static_cast<uint8_t>(mode);
    m_drawer->ApplyTilt(mode == 1 ? m_tiltFactors[static_cast<size_t>(m_zoomLevel)] : 0.0f);
    m_redraw = 1;
}

bool MapDrawEngine::SetTiltFactor(int32_t level, float factor)
{
    if (level < 0 || level > kMaxZoomLevel)
        return true;
    m_tiltFactors[static_cast<size_t>(level)] = factor;
    if (level == m_zoomLevel && m_displayMode == 1)
        SetDisplayMode(m_displayMode);
    return true;
}

int32_t MapDrawEngine::PanStep(int32_t direction, int32_t reset, int32_t step)
{
    if (reset == 1) {
        m_keyPanRepeat = 0;
        return 0;
    }
    if (step == 0) {
        step = kPanSteps[static_cast<size_t>(m_keyPanRepeat)];
        if (m_keyPanRepeat < 9)
            ++m_keyPanRepeat;
    }
    int32_t dx = 0, dy = 0;
    switch (direction) {
    case 4: dy = -step; break;
    case 5: dy = step; break;
    case 6: dx = step; break;
    case 7: dx = -step; break;
    case 8: dx = -step; dy = -step; break;
    case 9: dx = step; dy = -step; break;
    case 10: dx = -step; dy = step; break;
    case 11: dx = step; dy = step; break;
    default: return 0;
    }
    m_windowX += dx;
    m_windowY += dy;
    m_tracking = 0;
    m_pendingPanX -= dx;
    m_pendingPanY -= dy;
    m_pressX = m_pointerX;
    m_pressY = m_pointerY;
    return NeedsRedraw() ? 1 : 0;
}

void MapDrawEngine::OnPointerEvent(int32_t type, int32_t x, int32_t y)
{
    const EnginePoint p = FlatPoint(x, y);
    switch (type) {
    case 0:
        m_pointerDown = 1;
        m_pressX = m_pointerX = p.x;
        m_pressY = m_pointerY = p.y;
        break;
    case 1:
        if (p.x >= 0 && p.y >= 0) {
            m_pointerX = p.x;
            m_pointerY = p.y;
        }
        ApplyDrag(1);
        m_pointerDown = 0;
        break;
    case 2:
        if (m_pointerDown) {
            m_pointerX = p.x;
            m_pointerY = p.y;
            ApplyDrag(2);
        }
        break;
    case 3:
        ApplyDrag(3);
        break;
    default:
        break;
    }
}

void MapDrawEngine::ApplyDrag(int32_t mode)
{
    int16_t ex = 0, ey = 0;
    if (m_pointerDown) {
        ex = LowHalf(m_pointerX - m_pressX);
        ey = LowHalf(m_pointerY - m_pressY);
    }
    m_pendingPanX += ex;
    m_pendingPanY += ey;
    if (mode == 1 && m_drawnMinimal) {
        m_redraw = 1;
        return;
    }
    if (ex == 0 && ey == 0)
        return;
    m_windowX -= ex;
    m_windowY -= ey;
    m_tracking = 0;
    m_pressX = m_pointerX;
    m_pressY = m_pointerY;
    if (m_displayMode == 1 || !WindowInsideBitmap())
        m_redraw = 1;
}
