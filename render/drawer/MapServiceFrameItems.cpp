// The frame's items over a map view. Every call goes to the view's part that holds the datum;
// where the map data holds none, the call answers the value the frame reads as "none".
#include "MapServiceFrameItems.h"

#include "CFeatureAccess.h"
#include "CFeatureHandle.h"
#include "CFeatureRecord.h"
#include "CItemQueryResult.h"
#include "CMapItemList.h"
#include "CMapList.h"
#include "CMapView.h"
#include "ContourDrawer.h"
#include "FeatureFacts.h"
#include "MapViewDrawer.h"
#include "RasterLayerDrawer.h"

#include <algorithm>

namespace {

IntRect ToIntRect(const FrameRect& r) { return IntRect{r.left, r.top, r.right, r.bottom}; }

// The item query of an item of that kind; none when it has no query or another kind.
CItemQueryResult* OpenKind(CMapView& view, const CMapItemRef& item, int32_t kind)
{
    if (item.kind != kind)
        return nullptr;
    CItemQueryResult* result = view.GetFeatureAccess().OpenItemQuery(item);
    return result != nullptr && result->GetKind() == kind ? result : nullptr;
}

// Hands the service's contour segments to the drawer.
class ContourVisitor final : public CItemVisitor {
public:
    explicit ContourVisitor(ContourDrawer& drawer) : m_drawer(drawer) {}
    int32_t Visit(const ScreenPoint& first, const ScreenPoint& second, int32_t index) override
    {
        m_drawer.DrawSegment(first, second, index);
        return 1;
    }

private:
    ContourDrawer& m_drawer;
};

// The name of an engine layer: the map that holds it names it.
const char* LayerName(const CMapList* list, uint16_t layer)
{
    if (list == nullptr)
        return nullptr;
    for (uint16_t e = 0; e < list->GetCount(); ++e) {
        const CMapEntry* entry = list->GetAt(e);
        for (uint16_t m = 0; entry != nullptr && m < entry->GetMapCount(); ++m) {
            const CMapInfoEntry* map = entry->GetMapAt(m);
            const uint16_t first = map != nullptr ? map->GetFirstLayer() : 0xFFFF;
            if (first != 0xFFFF && layer >= first && layer - first < map->GetLayerCount())
                return map->GetLayerId(static_cast<uint16_t>(layer - first));
        }
    }
    return nullptr;
}

}  // namespace

void MapServiceFrameItems::SetDetail(int32_t detailed) { m_view.GetViewControl().SetDetail(detailed); }

void MapServiceFrameItems::SetQueryRect(const FrameRect& rect)
{
    // The query rectangle is the item list's clip box; the one it replaces is not needed.
    m_view.GetFeatureAccess().SwapPickRect(nullptr, ToIntRect(rect));
}

void MapServiceFrameItems::CollectItems(const FrameRect& frame, int32_t queryMode, const FrameRect* moved)
{
    // The query mode is the collection's search flag; the moved rectangle of a diagonal pan is
    // the part already on the canvas, which the collection leaves out.
    const IntRect filter = moved != nullptr ? ToIntRect(*moved) : IntRect{};
    m_view.GetFeatureAccess().CollectItemsInBox(ToIntRect(frame), static_cast<uint8_t>(queryMode),
                                                moved != nullptr ? &filter : nullptr);
}

uint16_t MapServiceFrameItems::GetItemCount() const { return m_view.GetFeatureAccess().GetItemCount(); }

const CMapItemRef* MapServiceFrameItems::GetItems() const { return m_view.GetFeatureAccess().GetItems(); }

bool MapServiceFrameItems::QueryMapItem(const CMapItemRef& item, FrameLayerInfo* out)
{
    if (item.kind != CMapItemList::kItemType)
        return false;
    CFeatureAccess& access = m_view.GetFeatureAccess();
    const MapItemTypeInfo info = access.GetItemTypeInfo(item.value);
    // The map list describes the item type's engine layer; its geometry class is the layer's
    // display category (2 the road layers).
    const bool described = info.layer.layer >= 0;
    const char* name = described ? LayerName(access.MapList(), item.value) : nullptr;
    out->name = name != nullptr ? name : "";
    out->category = described ? info.itemClass : kNoCategory;
    out->classCodes = access.GetLayerCodes(item.value, &out->classCodeCount);
    return true;
}

IFrameLayerQuery* MapServiceFrameItems::ResolveLayerQuery(const CMapItemRef& item)
{
    CItemQueryResult* result = OpenKind(m_view, item, CMapItemList::kItemType);
    CLayerFeatureHandle* features = result != nullptr ? result->AsLayerFeatures() : nullptr;
    if (features == nullptr)
        return nullptr;
    m_query.features = features;
    m_query.view = &m_view;
    return &m_query;
}

bool MapServiceFrameItems::GetLayerInfo(const CMapItemRef& item, double* farLimit)
{
    // The far limit is the upper bound of the layer's display range in the current scale row.
    double from = 0.0;
    return item.kind == CMapItemList::kItemType &&
           m_view.GetLayerAccess().GetLayerInfo(item.value, &from, farLimit) != 0;
}

int32_t MapServiceFrameItems::GetTopographyKind(const CMapItemRef& item)
{
    CItemQueryResult* result = OpenKind(m_view, item, CMapItemList::kElevation);
    CElevationItemHandle* elevation = result != nullptr ? result->AsElevation() : nullptr;
    return elevation != nullptr ? elevation->GetCurrentLevelKind() : -1;
}

void MapServiceFrameItems::SetContourBox(const FrameRect& rect)
{
    m_view.GetElevationAccess().SetViewRect(ToIntRect(rect));
}

void MapServiceFrameItems::TraceContours(const CMapItemRef& item, ContourDrawer& drawer)
{
    CItemQueryResult* result = OpenKind(m_view, item, CMapItemList::kElevation);
    CElevationItemHandle* elevation = result != nullptr ? result->AsElevation() : nullptr;
    if (elevation == nullptr)
        return;
    ContourVisitor visitor(drawer);
    elevation->Visit(visitor);
}

bool MapServiceFrameItems::GetContourValue(int32_t index, int32_t* value)
{
    CElevationAccess& elevation = m_view.GetElevationAccess();
    if (!elevation.IsValid())
        return false;
    *value = elevation.ContourValue(index);
    return true;
}

bool MapServiceFrameItems::GetSessionPoints(const CMapItemRef& item, PointList list, FramePointList* out)
{
    // Each session kind has one clipped outline: the area of kind 3, the late area of kind 6
    // and the layer frame of kind 7 stand for the first, next and current point lists.
    const CLineClipper::PolygonResult* polygon = nullptr;
    if (list == kFirst) {
        CItemQueryResult* result = OpenKind(m_view, item, CMapItemList::kArea);
        CAreaLayerItemHandle* area = result != nullptr ? result->AsAreaLayer() : nullptr;
        polygon = area != nullptr ? area->GetClippedArea() : nullptr;
    } else if (list == kNext) {
        CItemQueryResult* result = OpenKind(m_view, item, CMapItemList::kAreaLate);
        CLateAreaLayerItemHandle* area = result != nullptr ? result->AsAreaLayerLate() : nullptr;
        polygon = area != nullptr ? area->GetClippedArea() : nullptr;
    } else {
        CItemQueryResult* result = OpenKind(m_view, item, CMapItemList::kFrame);
        CLayerFrameItemHandle* frame = result != nullptr ? result->AsLayerFrame() : nullptr;
        polygon = frame != nullptr ? frame->GetClippedFrame() : nullptr;
    }
    if (polygon == nullptr || polygon->points == nullptr)
        return false;
    // The ring with its closing point; the closing point starts no edge.
    out->points.clear();
    out->edgeFlags.clear();
    if (polygon->count == 0)
        return true;
    for (uint32_t i = 0; i <= polygon->count; ++i) {
        out->points.push_back(PainterPoint{polygon->points[i].x, polygon->points[i].y});
        out->edgeFlags.push_back(polygon->flags != nullptr && i < polygon->count ? polygon->flags[i] : 0);
    }
    return true;
}

// The class and the object count come from the map database's description of the item, found
// by its description key; the session items carry no such key, so no class (no overlay colour)
// and no object.
int32_t MapServiceFrameItems::GetSessionItemClass(const CMapItemRef&) { return 0; }

int32_t MapServiceFrameItems::GetSessionObjectCount(const CMapItemRef&) { return 0; }

// ---- The layer query ----

bool MapServiceFrameItems::LayerQuery::Run(const RasterViewArea* box)
{
    if (box == nullptr)
        return features->Run(nullptr, nullptr) != 0;
    // The view plane's y is minus the latitude.
    const MapBox plane{box->west, box->east, -box->north, -box->south};
    return features->Run(&plane, nullptr) != 0;
}

bool MapServiceFrameItems::LayerQuery::Next(FrameFeature* out)
{
    CFeatureHandle* handle = features->CreateFeatureHandle();
    if (handle == nullptr)
        return false;
    *out = FrameFeature{};
    out->handle = handle;
    // The drawing category is the kind of the feature's geometry record (255 when unknown).
    out->category = handle->GetRecord()->GetGeometryKind();
    MapBox bounds{};
    if (MapServiceFeatureFacts::Instance().Bounds(*handle, &bounds)) {
        const IntRect r = view->GetTransform().GeoBoxToView(bounds);
        out->left = std::min(r.left, r.right);
        out->right = std::max(r.left, r.right);
        out->top = std::min(r.top, r.bottom);
        out->bottom = std::max(r.top, r.bottom);
    }
    return true;
}

void MapServiceFrameItems::LayerQuery::Reset() { features->Reset(); }

uint16_t MapServiceFrameItems::LayerQuery::GetLayer() const
{
    const CLayerFeatureQuery* query = features->Query();
    return query != nullptr ? query->layerId : 0xFFFF;
}
