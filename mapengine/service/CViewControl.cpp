#include "CViewControl.h"

#include "CLayerState.h"
#include "CMapSession.h"
#include "CScaleTable.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr uint32_t kDefaultZoomRow = 0xFFFF;

}  // namespace

void CViewControl::SetCenter(double longitude, double latitude, int zoomLevel, double rotationDegrees)
{
    double scale = m_session->Scale();
    if (zoomLevel != 0) {
        const CScaleTable* table = CScaleTable::GetInstance();
        if (table == nullptr)
            return;
        scale = table->GetScale(kDefaultZoomRow, zoomLevel);
    }
    m_session->SetView({longitude, latitude, scale, rotationDegrees * kRadiansPerDegree});
}

void CViewControl::SetCenterAndRotation(double longitude, double latitude, double scale, double rotationDegrees)
{
    if (scale == 0.0)
        scale = m_session->Scale();
    m_session->SetView({longitude, latitude, scale, rotationDegrees * kRadiansPerDegree});
}

void CViewControl::PanBy(ScreenPoint* applied, int32_t dx, int32_t dy, bool* changed)
{
    int recentred = 0;
    int scrolledOut = 0;
    m_session->PanByPixels(applied, {dx, dy}, &recentred, &scrolledOut);
    if (changed != nullptr)
        *changed = recentred != 0;
}

void CViewControl::PanToPoint(ScreenPoint* applied, double longitude, double latitude, bool* changed)
{
    int recentred = 0;
    int scrolledOut = 0;
    m_session->PanToGeoPoint(applied, {longitude, latitude}, &recentred, &scrolledOut);
    if (changed != nullptr)
        *changed = recentred != 0;
}

void CViewControl::Zoom(double factor) { m_session->ZoomByAtCentre(factor); }

void CViewControl::ZoomAt(double factor, int32_t x, int32_t y) { m_session->ZoomByAtPoint(factor, {x, y}); }

void CViewControl::StepLevelDown(double longitude, double latitude) { m_session->ZoomInStep(longitude, latitude); }

void CViewControl::StepLevelUp(double longitude, double latitude) { m_session->ZoomOutStep(longitude, latitude); }

void CViewControl::GetViewBox(MapBox* out) const
{
    if (out != nullptr)
        *out = m_session->IsValid() ? m_session->GeoBox() : MapBox{0.0, 0.0, 0.0, 0.0};
}

MapPoint CViewControl::GetCenter() const
{
    if (!m_session->IsValid())
        return {0.0, 0.0};
    const MapBox& box = m_session->GeoBox();
    return {(box.minX + box.maxX) * 0.5, (box.minY + box.maxY) * 0.5};
}

void CViewControl::FitToBox(double west, double east, double south, double north)
{
    m_session->ShowGeoBox(west, east, south, north);
}

void CViewControl::EnableLocalProjection(int allowed) { m_session->EnableLocalProjection(allowed); }

int CViewControl::IsLocalProjectionEnabled() const { return m_session->IsLocalProjectionEnabled(); }

void CViewControl::SetTransformMode(int mode)
{
    if (m_session->IsValid())
        m_session->SetTransformMode(mode);
}

int CViewControl::GetTransformMode() const
{
    return m_session->IsValid() ? m_session->Projection().IsFastPathEnabled() : 0;
}

void CViewControl::SetLocalProjectionScale(double scale) { m_session->SetLocalProjectionScale(scale); }

double CViewControl::GetLocalProjectionScale() const { return m_session->GetLocalProjectionScale(); }

void CViewControl::SetRecenterDistance(double distance) { m_session->SetRecentreDistance(distance); }

double CViewControl::GetRecenterDistance() const { return m_session->GetRecentreDistance(); }

void CViewControl::SetMinScale(double scale) { m_session->SetMapScaleLimits(scale, m_session->MapMaxScale()); }

void CViewControl::SetMaxScale(double scale) { m_session->SetMapScaleLimits(m_session->MapMinScale(), scale); }

void CViewControl::SetDetail(int value)
{
    if (CLayerState* state = m_session->GetLayerState())
        state->SetElevationWanted(value);
}
