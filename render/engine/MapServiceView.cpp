#include "MapServiceView.h"

#include "CFeatureRecord.h"
#include "bvCDbStringComparator.h"
#include "EngSettings.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace {
constexpr int32_t kElevationFeet = 1;
// Characters of a described text, the terminating zero included.
constexpr size_t kMaxDescribedChars = 256;
}  // namespace

void MapServiceViewPort::SetCenter(double x, double y, int32_t zoomLevel, double rotationDegrees)
{
    // The level index travels as its low byte.
    m_view->GetViewControl().SetCenter(x, y, zoomLevel & 0xFF, rotationDegrees);
}

void MapServiceViewPort::SetCenterAndRotation(double x, double y, double scale, double rotationDegrees)
{
    m_view->GetViewControl().SetCenterAndRotation(x, y, scale, rotationDegrees);
}

void MapServiceViewPort::PanBy(int32_t dx, int32_t dy, int32_t* appliedX, int32_t* appliedY)
{
    ScreenPoint applied{0, 0};
    bool changed = false;
    m_view->GetViewControl().PanBy(&applied, dx, dy, &changed);
    *appliedX = applied.x;
    *appliedY = applied.y;
}

void MapServiceViewPort::SetProjectionBox(double x1, double x2, double y1, double y2)
{
    m_view->Session().FitGeoBox(std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2));
}

void MapServiceViewPort::GetCenter(double* x, double* y) const
{
    const MapPoint centre = m_view->GetViewControl().GetCenter();
    *x = centre.x;
    *y = centre.y;
}

void MapServiceViewPort::GeoToView(double x, double y, int32_t* sx, int32_t* sy) const
{
    const ScreenPoint p = m_view->GetTransform().GeoToView({x, y});
    *sx = p.x;
    *sy = p.y;
}

void MapServiceViewPort::ScreenToPlane(int32_t sx, int32_t sy, double* x, double* y) const
{
    const MapPoint p = m_view->GetTransform().ViewToGeo({sx, sy});
    *x = p.x;
    *y = p.y;
}

void MapServiceViewPort::SetViewRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    m_view->SetViewRect({left, top, right, bottom});
}

void MapServiceViewPort::SetElevationUnits(bool flag)
{
    CElevationAccess& elevation = m_view->GetElevationAccess();
    if (elevation.IsValid()) {
        elevation.SetMetric(flag);   // sets the unit and rebuilds the contour levels for it
        return;
    }
    const int32_t units = flag ? kEngElevationMetres : kElevationFeet;
    EngSetSetting(kEngSettingElevationUnit, &units);
}

bool MapServiceViewPort::GetElevationAt(int32_t x, int32_t y, double* elevation)
{
    return m_view->GetElevationAccess().HeightAt(x, y, elevation) == 1;
}

bool MapServiceViewPort::DescribeAt(double x, double y, double halfSize, int32_t mode, int32_t flags,
                                    std::u16string* text)
{
    CFeatureRecord record;
    const char* found = m_view->GetPicker().DescribeAt(x, y, &record, halfSize, mode, static_cast<uint32_t>(flags));
    if (found == nullptr)
        return false;
    if (text != nullptr) {
        // In the feature's code page; the text is the record's until its cursor moves.
        std::vector<char16_t> wide(kMaxDescribedChars);
        const size_t length = record.Comparator().DecodeString(found, wide.data(), wide.size(), 0);
        *text = std::u16string(wide.data(), std::min(length, wide.size() - 1));
    }
    return true;
}

bool MapServiceLayerItems::Bind(void* layerObject)
{
    m_ref = nullptr;
    IMapViewPort* port = m_engine != nullptr ? m_engine->View() : nullptr;
    if (port == nullptr || layerObject == nullptr)
        return false;
    CLayerRef& ref = static_cast<MapServiceViewPort*>(port)->View().GetLayerAccess().GetLayerRef();
    ref.Bind(static_cast<ILayerTypeProvider*>(layerObject), nullptr);
    if (!ref.IsBound())
        return false;
    m_ref = &ref;
    return true;
}

int32_t MapServiceLayerItems::GetItemCount()
{
    return m_ref != nullptr ? static_cast<int32_t>(std::min<uint32_t>(m_ref->GetItemCount(), INT32_MAX)) : 0;
}

int32_t MapServiceLayerItems::GetItemCountAt(int32_t item)
{
    if (m_ref == nullptr || item < 0)
        return 0;
    return static_cast<int32_t>(std::min<uint32_t>(m_ref->GetItemCountAt(static_cast<uint32_t>(item)), INT32_MAX));
}

void MapServiceLayerItems::SetItemVisible(int32_t item, bool visible)
{
    if (m_ref != nullptr && item >= 0)
        m_ref->SetFieldEnabled(static_cast<uint32_t>(item), visible ? 1 : 0);
}

void MapServiceLayerItems::SetSubItemVisible(int32_t item, int32_t subItem, bool visible)
{
    if (m_ref != nullptr && item >= 0 && subItem >= 0)
        m_ref->SetValueEnabled(static_cast<uint32_t>(item), static_cast<uint32_t>(subItem), visible ? 1 : 0);
}

std::unique_ptr<IMapViewPort> MapServiceOpener::Open(double extent1, double extent2, const char* name, int32_t flags)
{
    MapSessionViewParams params;
    params.displayFactorX = extent1;
    params.displayFactorY = extent2;
    CMapView* view = CMapView::Open(m_set, params, name, (flags & 1) != 0, m_sources);
    if (view == nullptr)
        return nullptr;
    auto* port = new (std::nothrow) MapServiceViewPort(view);
    if (port == nullptr) {
        delete view;
        return nullptr;
    }
    return std::unique_ptr<IMapViewPort>(port);
}
