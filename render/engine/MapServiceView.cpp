#include "MapServiceView.h"

#include "CFeatureAccess.h"
#include "CFeatureCursor.h"
#include "CFeatureReader.h"
#include "CFeatureRecord.h"
#include "CFeatureRecords.h"
#include "CPicker.h"
#include "EngGeoHelpers.h"
#include "GeoTypes.h"
#include "bvCDbStringComparator.h"
#include "EngSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>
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

namespace {

// Metres between a point and a feature, for ranking the features a pick meets: a point's
// position, a line's nearest segment; an area the pick met holds the point, and ranks behind
// whatever lies within the pick's square.
double MetresFrom(CFeatureRecord& record, double longitude, double latitude, double halfSize)
{
    CFeatureReader* reader = record.GetGeometryReader();
    if (reader == nullptr)
        return halfSize;
    // Metres a degree, as the pick's square takes them.
    const double metresX = 1.0 / std::fabs(GeoDistanceApprox(1.0, latitude));
    const double metresY = 1.0 / std::fabs(GeoMetersPerDegree(1.0));
    const auto apart = [&](GeoPoint p) {
        return std::hypot((p.x - longitude) * metresX, (p.y - latitude) * metresY);
    };
    const uint8_t kind = record.GetGeometryKind();
    if (kind == 11 || kind == 16) {
        CGeoBox box{};
        reader->GetExtent(&box);
        return apart({(box.minX + box.maxX) * 0.5, (box.minY + box.maxY) * 0.5});
    }
    GeoPoint* points = nullptr;
    uint16_t count = 0;
    if (kind != 13 || reader->GetPoints(&points, &count) == 0 || points == nullptr)
        return halfSize;
    const std::unique_ptr<GeoPoint[]> owned(points);
    double nearest = count != 0 ? apart(points[0]) : halfSize;
    for (uint16_t i = 1; i < count; ++i) {
        const double ax = (points[i - 1].x - longitude) * metresX, ay = (points[i - 1].y - latitude) * metresY;
        const double dx = (points[i].x - points[i - 1].x) * metresX, dy = (points[i].y - points[i - 1].y) * metresY;
        const double length = dx * dx + dy * dy;
        const double along = length > 0.0 ? std::clamp(-(ax * dx + ay * dy) / length, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, std::hypot(ax + along * dx, ay + along * dy));
    }
    return nearest;
}

}  // namespace

// The features within the square are picked and the nearest with a name is described. A
// feature whose name is its label (its label flag set) describes itself with an empty text;
// its name is the one its label shows, read as the label code reads it.
bool MapServiceViewPort::DescribeAt(double x, double y, double halfSize, int32_t mode, int32_t flags,
                                    std::u16string* text)
{
    if (text != nullptr)
        text->clear();
    CPicker& picker = m_view->GetPicker();
    const uint16_t count = picker.PickAtGeo(x, y, halfSize, mode, static_cast<uint32_t>(flags));
    double best = 0.0;
    bool named = false;
    std::vector<char16_t> wide(kMaxDescribedChars);
    for (uint16_t i = 0; i < count && text != nullptr; ++i) {
        CFeatureRecord* record = picker.GetAt(i);
        if (record == nullptr)
            continue;
        std::u16string name;
        const char* found = CPicker::DescribedText(*record);
        if (found != nullptr && found[0] != '\0') {
            // In the feature's code page; the text is the record's until its cursor moves.
            const size_t length = record->Comparator().DecodeString(found, wide.data(), wide.size(), 0);
            name.assign(wide.data(), std::min(length, wide.size() - 1));
        } else if (CFeatureReader* reader = record->GetGeometryReader(); reader != nullptr && reader->HasLabelFlag()) {
            const CFeatureAttrRecord* attributes =
                record->Cursor() != nullptr ? record->Cursor()->GetAttributeRecord() : nullptr;
            FeatureIdRecord id;
            record->GetId(&id);
            char label[kMaxDescribedChars];
            CFeatureAccess& features = m_view->GetFeatureAccess();
            if (attributes != nullptr && attributes->LayerIndex() >= 0 && id.idValue != -1) {
                const auto layer = static_cast<uint16_t>(attributes->LayerIndex());
                if (features.GetPlaceFieldText({static_cast<uint32_t>(id.idValue), layer, 0}, label, sizeof label, 0)) {
                    bvCDbStringComparator codec(nullptr);
                    features.GetPlaceFieldCodec(codec, layer);
                    const size_t length = codec.DecodeString(label, wide.data(), wide.size(), 0);
                    name.assign(wide.data(), std::min(length, wide.size() - 1));
                }
            }
        }
        if (name.empty())
            continue;
        // The plane's y is the latitude negated; the features' points keep latitudes.
        const double metres = MetresFrom(*record, x, -y, halfSize);
        if (!named || metres < best) {
            named = true;
            best = metres;
            *text = std::move(name);
        }
    }
    picker.Clear();
    return count != 0;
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
