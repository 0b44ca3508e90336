// The operations that move a session's view: fitting corner sets, zooming within the map's
// scale limits and by the zoom table's levels, setting a view, panning within the extent.
#include "CLayerState.h"
#include "CMapItemList.h"
#include "CMapSession.h"
#include "CScaleTable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kDegenerate = 1e-6;
constexpr uint32_t kDefaultZoomRow = 0xFFFF;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kMinRotation = 0.001;

bool Close(const MapPoint& a, const MapPoint& b)
{
    return std::fabs(a.x - b.x) < kDegenerate && std::fabs(a.y - b.y) < kDegenerate;
}

}  // namespace

// Every source is asked, so each is up to date with the view whatever the others say.
bool CMapSession::ViewChanged(const IntRect& rect)
{
    const bool state = m_layerState->UpdateForBox(rect);
    const bool layers = m_itemList->UpdateLayerViews() != 0;
    const bool elevation = m_layerState->ElevationChanged();
    return state || layers || elevation;
}

int CMapSession::SetViewRect(const IntRect& rect)
{
    if (!m_valid)
        return 0;
    // A view in the local projection is drawn anew anyway.
    const bool wasLocal = m_localActive;
    LeaveLocalProjection();
    ApplyViewRect(rect);
    const int changed = !wasLocal && ViewChanged(rect) ? 1 : 0;
    Refresh(0);
    if (changed != 0)
        m_layerState->MarkRedraw(1);
    return changed;
}

void CMapSession::ShiftByPixels(int32_t dx, int32_t dy)
{
    if (!m_valid)
        return;
    LeaveLocalProjection();
    m_projection.ShiftScreen(dx, dy);
    Refresh(1);
}

void CMapSession::ShiftByDegrees(double dLongitude, double dLatitude)
{
    if (!m_valid)
        return;
    LeaveLocalProjection();
    m_projection.Offset(dLongitude, dLatitude);
    Refresh(1);
}

void CMapSession::ResizeKeepingCentre(const IntRect& rect)
{
    if (!m_valid || BoxEquals(rect, m_viewRect))
        return;
    const MapPoint before = Centre();
    ViewFrame frame{};
    m_projection.ViewBoxToGeoBox(rect, &frame);
    const MapPoint after{(frame.topRight.x + frame.bottomLeft.x) * 0.5, (frame.topRight.y + frame.bottomLeft.y) * 0.5};
    m_projection.Offset(before.x - after.x, before.y - after.y);
    m_viewRect = rect;
    Refresh(1);
}

int CMapSession::FitGeoBox(double west, double east, double south, double north)
{
    if (!m_valid || m_viewRect.right == m_viewRect.left || m_viewRect.bottom == m_viewRect.top)
        return 0;
    constexpr double kMargin = 0.05;
    constexpr double kMarginsHigh = 22.0;
    const double marginX = (east - west) * kMargin;
    const double marginY = (north - south) * kMargin;
    const MapBox widened{west - marginX, east + marginX, south - marginY, north + marginY};
    LeaveLocalProjection();
    ViewFrame frame{};
    if (m_projection.FitBox(m_viewRect, widened, &frame) == 0) {
        Refresh(1);
        return 0;
    }
    const int fitted = FitCorners(frame, m_viewRect);
    const double height = std::fabs(m_geoBox.minY - m_geoBox.maxY);
    if (marginY != 0.0 && height < std::fabs(kMarginsHigh * marginY))
        ZoomByAtCentre(height / std::fabs(marginY) / kMarginsHigh);
    return fitted;
}

void CMapSession::ShowGeoBox(double west, double east, double south, double north)
{
    if (!m_valid || BoxIsEmpty(m_viewRect))
        return;
    LeaveLocalProjection();
    ComputeGeoBox();
    const MapPoint centre = Centre();
    m_projection.Offset((west + east) * 0.5 - centre.x, (south + north) * 0.5 - centre.y);
    ComputeGeoBox();
    if (west >= m_geoBox.minX && east <= m_geoBox.maxX && south >= m_geoBox.minY && north <= m_geoBox.maxY)
        Refresh(1);
    else
        FitGeoBox(west, east, south, north);
}

double CMapSession::Scale() const { return m_valid ? m_projection.MeanScale() : 0.0; }

MapPoint CMapSession::GetCentre() const { return m_valid ? Centre() : MapPoint{0.0, 0.0}; }

int CMapSession::FitCorners(const ViewFrame& corners, const IntRect& rect)
{
    if (!m_valid || rect.right == rect.left || rect.bottom == rect.top)
        return 0;
    if (Close(corners.topLeft, corners.bottomLeft) || Close(corners.topLeft, corners.topRight))
        return 0;
    LeaveLocalProjection();
    ViewFrame target = corners;
    ViewFrame current{};
    m_projection.ViewBoxToGeoBox(rect, &current);
    const double wanted = target.LeftEdgeSquared();
    const double d = wanted > 0.0 ? std::sqrt(current.LeftEdgeSquared() / wanted) : 0.0;
    if (d > 0.0) {
        const double t = Scale() / d;
        if (t < m_set.minScale)
            target.ScaleAboutCentre(m_set.minScale / t);
        else if (t > m_set.maxScale)
            target.ScaleAboutCentre(m_set.maxScale / t);
    }
    const ScreenPoint screen[3] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.left, rect.bottom}};
    const MapPoint map[3] = {target.topLeft, target.topRight, target.bottomLeft};
    m_projection.Setup(screen, map);
    Refresh(1);
    return 1;
}

void CMapSession::ZoomBy(double factor, double longitude, double latitude)
{
    if (!m_valid || !(factor > 0.0))
        return;
    LeaveLocalProjection();
    const double scale = Scale();
    if ((factor > 1.0 && scale <= m_set.minScale) || (factor < 1.0 && scale >= m_set.maxScale))
        ComputeGeoBox();
    const double target = std::clamp(scale / factor, m_set.minScale, m_set.maxScale);
    ViewFrame frame{};
    m_projection.ViewBoxToGeoBox(m_viewRect, &frame);
    frame.ScaleAboutCentre(1.0 / factor);
    FitCorners(frame, m_viewRect);
    LeaveLocalProjection();
    if (Scale() != target && target > 0.0) {
        m_projection.SetScale(target);
        ComputeGeoBox();
    }
    const MapPoint centre = Centre();
    m_projection.Offset(longitude - centre.x, latitude - centre.y);
    Refresh(1);
}

void CMapSession::ZoomByAtCentre(double factor)
{
    const MapPoint centre = GetCentre();
    ZoomBy(factor, centre.x, centre.y);
}

// Entry 0 of a zoom row is 0 and its last entry the top that no scale reaches: the levels a
// view can be zoomed to lie between them.
void CMapSession::ZoomInStep(double longitude, double latitude)
{
    const CScaleTable* table = CScaleTable::GetInstance();
    if (!m_valid || table == nullptr)
        return;
    const double scale = Scale();
    const int level = table->FindLevel(kDefaultZoomRow, scale);
    if (level <= 1)
        return;
    const double next = table->GetScale(kDefaultZoomRow, level - 1);
    if (next > 0.0)
        ZoomBy(scale / next, longitude, latitude);
}

void CMapSession::ZoomOutStep(double longitude, double latitude)
{
    const CScaleTable* table = CScaleTable::GetInstance();
    if (!m_valid || table == nullptr)
        return;
    const double scale = Scale();
    const int level = table->FindLevel(kDefaultZoomRow, scale);
    if (level < 0 || level + 1 >= table->GetLastLevel(kDefaultZoomRow))
        return;
    ZoomBy(scale / table->GetScale(kDefaultZoomRow, level + 1), longitude, latitude);
}

void CMapSession::SetView(const SViewState& view)
{
    if (!m_valid || !(view.scale > 0.0))
        return;
    const MapPoint centre = Centre();
    OffsetBoth(view.longitude - centre.x, view.latitude - centre.y);
    if (view.rotation != SViewState::kKeepRotation) {
        const double delta = view.rotation - m_projection.GetRotationDegrees() * kRadiansPerDegree;
        if (std::fabs(delta) >= kMinRotation) {
            m_projection.RotateAbout(m_projection.ProjectExact({view.longitude, view.latitude}), delta);
            if (m_localActive)
                m_spareProjection->RotateAbout(m_spareProjection->ProjectExact({view.longitude, view.latitude}), delta);
        }
    }
    ZoomBy(Scale() / view.scale, view.longitude, view.latitude);
}

void CMapSession::PanByPixels(ScreenPoint* applied, ScreenPoint delta, int* recentred, int* scrolledOut)
{
    ScreenPoint used{0, 0};
    int newView = 0;
    int outside = 0;
    if (m_valid) {
        // The view moves by the opposite of the drag; it may not go further out of the extent.
        MapPoint move = m_projection.ScreenDeltaToMap(delta);
        const MapBox& extent = m_set.extent;
        if (move.x < 0.0)
            move.x = m_geoBox.minX < extent.minX ? 0.0 : std::max(move.x, extent.minX - m_geoBox.minX);
        else if (move.x > 0.0)
            move.x = m_geoBox.maxX > extent.maxX ? 0.0 : std::min(move.x, extent.maxX - m_geoBox.maxX);
        if (move.y < 0.0)
            move.y = m_geoBox.minY < extent.minY ? 0.0 : std::max(move.y, extent.minY - m_geoBox.minY);
        else if (move.y > 0.0)
            move.y = m_geoBox.maxY > extent.maxY ? 0.0 : std::min(move.y, extent.maxY - m_geoBox.maxY);
        used = m_projection.MapDeltaToScreen(move);

        const ScreenPoint at{(m_viewRect.left + m_viewRect.right) / 2 - used.x,
                             (m_viewRect.top + m_viewRect.bottom) / 2 - used.y};
        newView = m_layerState->NeedsFullRedraw() || IsLocalProjectionStale(at) != 0 ? 1 : 0;
        if (newView != 0) {
            const MapPoint centre = m_projection.Unproject(at);
            SetView({centre.x, centre.y, Scale(), SViewState::kKeepRotation});
        } else {
            m_projection.ShiftScreen(used.x, used.y);
            if (m_localActive)
                m_spareProjection->ShiftScreen(used.x, used.y);
            m_layerState->MarkScrolled();
            const int32_t width = m_viewRect.right - m_viewRect.left;
            const int32_t height = m_viewRect.bottom - m_viewRect.top;
            outside = std::abs(used.x) < width && std::abs(used.y) < height ? 0 : 1;
        }
        ComputeGeoBox();
        if (ViewChanged(m_viewRect))
            newView = 1;
        if (newView != 0)
            m_layerState->MarkRedraw(1);
    }
    if (applied != nullptr)
        *applied = used;
    if (recentred != nullptr)
        *recentred = newView;
    if (scrolledOut != nullptr)
        *scrolledOut = outside;
}

void CMapSession::PanToGeoPoint(ScreenPoint* applied, MapPoint point, int* recentred, int* scrolledOut)
{
    if (!m_valid) {
        PanByPixels(applied, {0, 0}, recentred, scrolledOut);
        return;
    }
    // The drag that brings the point from where the plain projection shows it to the centre.
    const CProjection& plain = m_localActive ? *m_spareProjection : m_projection;
    const ScreenPoint at = plain.ApplyAffine(point);
    const ScreenPoint centre{(m_viewRect.left + m_viewRect.right) / 2, (m_viewRect.top + m_viewRect.bottom) / 2};
    PanByPixels(applied, {centre.x - at.x, centre.y - at.y}, recentred, scrolledOut);
}

void CMapSession::OffsetBoth(double dx, double dy)
{
    m_projection.Offset(dx, dy);
    if (m_localActive)
        m_spareProjection->Offset(dx, dy);
}

IntRect CMapSession::PlainScreenBox(const MapPoint points[3]) const
{
    IntRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int i = 0; i < 3; ++i) {
        const ScreenPoint p = m_spareProjection->ApplyAffine(points[i]);
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    }
    return box;
}

void CMapSession::ShowScreenRect(const IntRect& rect, int keepRotation)
{
    if (!m_valid || rect.right == rect.left || rect.bottom == rect.top)
        return;
    const MapPoint topLeft = m_projection.Unproject({rect.left, rect.top});
    const MapPoint bottomRight = m_projection.Unproject({rect.right, rect.bottom});
    const MapPoint centre{(topLeft.x + bottomRight.x) * 0.5, (topLeft.y + bottomRight.y) * 0.5};
    // Both boxes in the screen space of the plain projection.
    IntRect current = m_viewRect;
    IntRect target = rect;
    if (m_localActive) {
        const MapPoint shown[3] = {m_corners.topLeft, m_corners.topRight, m_corners.bottomLeft};
        current = PlainScreenBox(shown);
        ViewFrame images{};
        m_projection.ViewBoxToGeoBox(rect, &images);
        const MapPoint asked[3] = {images.topLeft, images.topRight, images.bottomLeft};
        target = PlainScreenBox(asked);
    }
    LeaveLocalProjection();
    ViewFrame currentCorners{};
    ViewFrame targetCorners{};
    m_projection.ViewBoxToGeoBox(current, &currentCorners);
    m_projection.ViewBoxToGeoBox(target, &targetCorners);
    if (keepRotation == 0) {
        // North up: the geographic box around the asked area.
        const MapPoint& a = targetCorners.topLeft;
        const MapPoint& b = targetCorners.topRight;
        const MapPoint& c = targetCorners.bottomLeft;
        const MapPoint d{b.x + c.x - a.x, b.y + c.y - a.y};
        const double west = std::min({a.x, b.x, c.x, d.x});
        const double east = std::max({a.x, b.x, c.x, d.x});
        const double south = std::min({a.y, b.y, c.y, d.y});
        const double north = std::max({a.y, b.y, c.y, d.y});
        targetCorners = {{west, north}, {east, north}, {west, south}};
    }
    // The asked area shown whole, without stretching the view.
    targetCorners.MatchAspect(currentCorners);
    FitCorners(targetCorners, current);
    SetView({centre.x, centre.y, Scale(), SViewState::kKeepRotation});
}

void CMapSession::FitGeoBoxScaled(double west, double east, double south, double north, double factor)
{
    if (!m_valid || m_viewRect.right == m_viewRect.left || m_viewRect.bottom == m_viewRect.top)
        return;
    const double halfWidth = (east - west) * 0.5 * factor;
    const double halfHeight = (north - south) * 0.5 * factor;
    const double x = (west + east) * 0.5;
    const double y = (south + north) * 0.5;
    const MapBox target{x - halfWidth, x + halfWidth, y - halfHeight, y + halfHeight};
    LeaveLocalProjection();
    ViewFrame frame{};
    if (m_projection.FitBox(m_viewRect, target, &frame) == 0) {
        Refresh(1);
        return;
    }
    FitCorners(frame, m_viewRect);
    const double targetHeight = std::fabs(target.maxY - target.minY);
    const double height = std::fabs(m_geoBox.maxY - m_geoBox.minY);
    if (targetHeight > 0.0 && height < targetHeight)
        ZoomByAtCentre(height / targetHeight);
}

void CMapSession::ZoomByAtPoint(double factor, ScreenPoint point)
{
    if (!m_valid)
        return;
    const MapPoint at = m_projection.Unproject(point);
    const MapPoint centre = Centre();
    OffsetBoth(at.x - centre.x, at.y - centre.y);
    ComputeGeoBox();
    ZoomBy(factor, at.x, at.y);
}

void CMapSession::SnapToScaleStep()
{
    const CScaleTable* table = CScaleTable::GetInstance();
    if (!m_valid || table == nullptr)
        return;
    const double scale = Scale();
    int level = table->FindLevel(kDefaultZoomRow, scale);
    if (level < 1 || level >= table->GetLastLevel(kDefaultZoomRow))
        level = 1;
    const double snapped = table->GetScale(kDefaultZoomRow, level);
    if (snapped > 0.0)
        ZoomByAtCentre(scale / snapped);
}

void CMapSession::ShowMapExtent(const IntRect& rect, int which)
{
    if (!m_valid || rect.right == rect.left || rect.bottom == rect.top)
        return;
    LeaveLocalProjection();
    m_viewRect = rect;
    const MapBox& extent = which == 1 ? m_set.detailExtent : m_set.extent;
    const double x = (extent.minX + extent.maxX) * 0.5;
    const double y = (extent.minY + extent.maxY) * 0.5;
    ComputeGeoBox();
    const MapPoint centre = Centre();
    m_projection.Offset(x - centre.x, y - centre.y);
    ComputeGeoBox();
    // The extent's width across the view, or its height when that is the larger part.
    const double viewRatio = (static_cast<double>(rect.bottom) - rect.top) / (static_cast<double>(rect.right) - rect.left);
    double halfWidth = (extent.maxX - extent.minX) * 0.5;
    double halfHeight = halfWidth * viewRatio;
    const double extentHalfHeight = (extent.maxY - extent.minY) * 0.5;
    if (std::fabs(extentHalfHeight) > std::fabs(halfHeight) && halfHeight != 0.0) {
        halfWidth *= extentHalfHeight / halfHeight;
        halfHeight = extentHalfHeight;
    }
    const ScreenPoint screen[3] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.left, rect.bottom}};
    // North up: the plane's y is minus the latitude, so its smaller values are the top.
    const MapPoint map[3] = {{x - halfWidth, y - halfHeight}, {x + halfWidth, y - halfHeight}, {x - halfWidth, y + halfHeight}};
    m_projection.Setup(screen, map);
    Refresh(1);
}

void CMapSession::SetDisplayFactors(double factorX, double factorY)
{
    if (!m_valid)
        return;
    m_displayFactorX = factorX;
    m_displayFactorY = factorY;
    LeaveLocalProjection();
    HandFactorsToProjection();
    Refresh(1);
}

void CMapSession::SetTransformMode(int32_t mode)
{
    m_projection.SetFastPathEnabled(mode);
    if (m_spareProjection != nullptr)
        m_spareProjection->SetFastPathEnabled(mode);
}

void CMapSession::SetProjectionBounds(const MapBox& box, const IntRect& screen)
{
    m_projection.SetView(box, screen);
    if (m_spareProjection != nullptr)
        m_spareProjection->SetView(box, screen);
}

void CViewSnapshot::Capture()
{
    m_projection = m_session.m_projection;
    m_hasSpare = m_session.m_spareProjection != nullptr;
    if (m_hasSpare)
        m_spareProjection = *m_session.m_spareProjection;
    m_localActive = m_session.m_localActive;
    m_localReference = m_session.m_localReference;
    m_viewRect = m_session.m_viewRect;
    m_geoBox = m_session.m_geoBox;
    m_corners = m_session.m_corners;
}

void CViewSnapshot::Restore()
{
    m_session.m_projection = m_projection;
    m_session.m_localActive = m_localActive;
    m_session.m_localReference = m_localReference;
    if (m_session.SetSpare(m_hasSpare ? &m_spareProjection : nullptr) == 0 && m_localActive) {
        m_session.m_projection = m_spareProjection;
        m_session.m_localActive = false;
    }
    m_session.m_viewRect = m_viewRect;
    m_session.m_geoBox = m_geoBox;
    m_session.m_corners = m_corners;
}

SViewState CViewSnapshot::ReadView() const
{
    const MapPoint centre = m_session.Centre();
    return {centre.x, centre.y, m_session.Scale(), m_session.m_projection.GetRotationDegrees() * kRadiansPerDegree};
}

int CViewSnapshot::SetViewToGeoBox(double west, double east, double south, double north)
{
    if (!m_session.IsValid())
        return 0;
    Capture();
    const int fitted = m_session.FitGeoBox(west, east, south, north);
    const SViewState view = ReadView();
    Restore();
    if (fitted != 0)
        m_session.SetView(view);
    return fitted;
}

void CViewSnapshot::ShowGeoBox(double west, double east, double south, double north)
{
    if (!m_session.IsValid())
        return;
    Capture();
    m_session.ShowGeoBox(west, east, south, north);
    const SViewState view = ReadView();
    Restore();
    m_session.SetView(view);
}

ScreenPoint CViewSnapshot::ProjectToScreen(double longitude, double latitude) const
{
    return m_session.IsValid() ? m_session.m_projection.ApplyAffine({longitude, latitude}) : ScreenPoint{0, 0};
}

MapBox CViewSnapshot::GetGeoBox() const
{
    if (m_session.m_localActive)
        return m_session.m_spareProjection->ScreenRectToMapBox(m_session.m_viewRect);
    return m_session.m_geoBox;
}

void CViewSnapshot::SetViewToScreenRect(const IntRect& rect, int keepRotation)
{
    if (!m_session.IsValid())
        return;
    Capture();
    m_session.ShowScreenRect(rect, keepRotation);
    const SViewState view = ReadView();
    Restore();
    m_session.SetView(view);
}

void CViewSnapshot::SetViewToGeoBoxScaled(double west, double east, double south, double north, double factor)
{
    if (!m_session.IsValid())
        return;
    Capture();
    m_session.FitGeoBoxScaled(west, east, south, north, factor);
    const SViewState view = ReadView();
    Restore();
    m_session.SetView(view);
}

int CViewSnapshot::GetScaleLevel() const
{
    const CScaleTable* table = CScaleTable::GetInstance();
    if (!m_session.IsValid() || table == nullptr)
        return -1;
    return table->FindLevel(kDefaultZoomRow, m_session.Scale());
}
