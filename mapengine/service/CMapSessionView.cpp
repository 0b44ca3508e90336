// The operations that move a session's view: fitting corner sets, zooming within the map's
// scale limits and by the zoom table's levels, setting a view, panning within the extent.
#include "CLayerState.h"
#include "CMapItemList.h"
#include "CMapSession.h"
#include "CScaleTable.h"

#include <algorithm>
#include <cmath>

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

int CMapSession::SetViewRect(const IntRect& rect)
{
    if (!m_valid)
        return 0;
    ApplyViewRect(rect);
    const int changed = m_layerState->UpdateForBox(rect) || m_layerState->ElevationChanged() ? 1 : 0;
    Refresh(0);
    if (changed != 0)
        m_layerState->MarkRedraw(1);
    return changed;
}

void CMapSession::ShiftByPixels(int32_t dx, int32_t dy)
{
    if (!m_valid)
        return;
    m_projection.ShiftScreen(dx, dy);
    Refresh(1);
}

void CMapSession::ShiftByDegrees(double dLongitude, double dLatitude)
{
    if (!m_valid)
        return;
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
    const double scale = Scale();
    if ((factor > 1.0 && scale <= m_set.minScale) || (factor < 1.0 && scale >= m_set.maxScale))
        ComputeGeoBox();
    const double target = std::clamp(scale / factor, m_set.minScale, m_set.maxScale);
    ViewFrame frame{};
    m_projection.ViewBoxToGeoBox(m_viewRect, &frame);
    frame.ScaleAboutCentre(1.0 / factor);
    FitCorners(frame, m_viewRect);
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
    m_projection.Offset(view.longitude - centre.x, view.latitude - centre.y);
    if (view.rotation != SViewState::kKeepRotation) {
        const double delta = view.rotation - m_projection.GetRotationDegrees() * kRadiansPerDegree;
        if (std::fabs(delta) >= kMinRotation)
            m_projection.RotateAbout(m_projection.ProjectExact({view.longitude, view.latitude}), delta);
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

        newView = m_layerState->NeedsFullRedraw() ? 1 : 0;
        if (newView != 0) {
            const ScreenPoint at{(m_viewRect.left + m_viewRect.right) / 2 - used.x,
                                 (m_viewRect.top + m_viewRect.bottom) / 2 - used.y};
            const MapPoint centre = m_projection.Unproject(at);
            SetView({centre.x, centre.y, Scale(), SViewState::kKeepRotation});
        } else {
            m_projection.ShiftScreen(used.x, used.y);
            m_layerState->MarkScrolled();
            const int32_t width = m_viewRect.right - m_viewRect.left;
            const int32_t height = m_viewRect.bottom - m_viewRect.top;
            outside = std::abs(used.x) < width && std::abs(used.y) < height ? 0 : 1;
        }
        ComputeGeoBox();
        if (m_layerState->UpdateForBox(m_viewRect) || m_layerState->ElevationChanged())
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

void CViewSnapshot::Capture()
{
    m_projection = m_session.m_projection;
    m_viewRect = m_session.m_viewRect;
    m_geoBox = m_session.m_geoBox;
    m_corners = m_session.m_corners;
}

void CViewSnapshot::Restore()
{
    m_session.m_projection = m_projection;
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

MapBox CViewSnapshot::GetGeoBox() const { return m_session.m_geoBox; }

int CViewSnapshot::GetScaleLevel() const
{
    const CScaleTable* table = CScaleTable::GetInstance();
    if (!m_session.IsValid() || table == nullptr)
        return -1;
    return table->FindLevel(kDefaultZoomRow, m_session.Scale());
}
