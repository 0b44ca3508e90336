#include "GeofencingEngineView.h"

#include "CFeatureAccess.h"
#include "CLayerCache.h"
#include "CLayerShared.h"
#include "CMapList.h"

namespace {

constexpr uint16_t kNoMap = 0xFFFF;

// The layer's geometry class by its record kind: 11 points 0, 12 areas 1, 13 lines 2, 16 3, 15 4.
int32_t GeometryClassOf(uint8_t recordKind)
{
    switch (recordKind) {
    case 11: return 0;
    case 12: return 1;
    case 13: return 2;
    case 16: return 3;
    case 15: return 4;
    default: return CMapLayerInfo::kNoClass;
    }
}

// The handle lends the engine's open map set; its maps are read in the map list, as a map
// view's feature access reads them. The record kind comes from the layer cache, as the lent
// map's session set takes it: the item-type information answers "nothing found" unless layer
// descriptions are installed (the program installs none), and the map list's layer records
// carry no record kind.
class GeofencingEngineView final : public IGeofencingMapView {
public:
    uint16_t GetLayerCount() override
    {
        const CMapList* list = CFeatureAccess::MapListOr(nullptr);
        const uint32_t count = list != nullptr ? list->GetTotalLayerCount() : 0;
        return static_cast<uint16_t>(count < kNoMap ? count : kNoMap);
    }
    void QueryLayer(uint16_t layer, GeofencingLayerRecord& out) override
    {
        out = GeofencingLayerRecord{};
        out.geometryKind = CMapLayerInfo::kNoClass;
        out.mapPosition = kNoMap;
        const CMapList* list = CFeatureAccess::MapListOr(nullptr);
        if (list == nullptr || layer >= GetLayerCount())
            return;
        const CLayerCache* cache = CLayerCache::Instance();
        const CLayerShared* record = cache != nullptr ? cache->Layer(layer) : nullptr;
        if (record != nullptr)
            out.geometryKind = GeometryClassOf(record->recordKind);
        for (uint16_t m = 0; m < list->GetMapCount(); ++m) {
            CMapSummary map;
            list->GetMapInfo(map, m);
            if (layer >= map.firstLayer && layer - map.firstLayer < map.layerCount) {
                out.mapPosition = m;
                break;
            }
        }
    }
    int32_t QueryMapKind(uint16_t mapPosition) override
    {
        const CMapList* list = CFeatureAccess::MapListOr(nullptr);
        if (list == nullptr || mapPosition == kNoMap)
            return 0;
        CMapSummary map;
        list->GetMapInfo(map, mapPosition);
        return map.mapType;
    }
    const uint16_t* GetAreaIdList(uint16_t, int32_t& count) override
    {
        count = 0;
        return nullptr;
    }
};

}  // namespace

std::unique_ptr<IGeofencingMapView> OpenGeofencingEngineView(CMapHandle* handle, const GeofencingViewParams&)
{
    if (handle == nullptr)
        return nullptr;
    return std::make_unique<GeofencingEngineView>();
}
