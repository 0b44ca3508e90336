#include "CLentMapSessionSet.h"

#include "CDbSearchCursor.h"
#include "CLayerCache.h"
#include "CLayerScaleRanges.h"
#include "CLayerShared.h"
#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapData.h"
#include "CMapEngine.h"
#include "CMapListNode.h"
#include "CMapRecord.h"
#include "CNameGroupTable.h"
#include "CRoutingMapServices.h"
#include "EngHooks.h"
#include "ExternalDBase.h"
#include "EngSettings.h"
#include "GeoMetric.h"
#include "MainLayRecord.h"
#include "SessionPlane.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// The context value the session hands its projection as metres per map unit.
constexpr int kGroundFactor = 2;

constexpr uint32_t kUnplaced = std::numeric_limits<uint32_t>::max();
// The phase in which a plain layer lists its features.
constexpr int kFeaturePhase = 1;
constexpr uint16_t kNoLayer = 0xFFFF;
// A category's name is a field name of the map's table, cut to this.
constexpr size_t kCategoryNameBytes = 64;

// Each layer's place in the configuration's draw order, maps one after the other, each map's
// part of the order at its first layer: a layer's first entry in its map's part. A short
// ORDERDRAW repeats layer 0 and leaves layers out; those follow the placed ones of their map in
// their numbering order, as do the layers of no map after all others.
std::vector<uint32_t> DrawRanks(const CAttributeTable& data, const std::vector<LayerMapRecord>& maps, uint16_t count)
{
    std::vector<uint32_t> ranks(count, kUnplaced);
    uint32_t next = 0;
    const auto placeRest = [&](uint32_t first, uint32_t end) {
        for (uint32_t l = first; l < end; ++l)
            if (ranks[l] == kUnplaced)
                ranks[l] = next++;
    };
    for (const LayerMapRecord& map : maps) {
        const uint32_t end = uint32_t{map.firstSlot} + map.slotCount;
        for (uint32_t k = map.firstSlot; data.drawOrder != nullptr && k < end; ++k) {
            const uint16_t layer = data.drawOrder[k];
            if (layer >= map.firstSlot && layer < end && ranks[layer] == kUnplaced)
                ranks[layer] = next++;
        }
        placeRest(map.firstSlot, end);
    }
    placeRest(0, count);
    return ranks;
}

// A box of the map data in the session's plane; the fallback where the data gives none, as a
// box without area would hold every view where it is.
MapBox PlaneExtent(const MapBox& box, const MapBox& fallback)
{
    if (!(box.minX < box.maxX) || !(box.minY < box.maxY))
        return fallback;
    return FlipLatitudes(box);
}

const CAttributeTable* EngineDataOf(const CMapListNode* map)
{
    CMapEngine* engine = map != nullptr ? map->Engine() : nullptr;
    return engine != nullptr && engine->IsOpen() ? &engine->MapData() : nullptr;
}

}  // namespace

// The item records: a plain layer per engine layer listing its own item type, ordered by the
// item types' display orders.
class CLentMapSessionSet::ItemData final : public IMapItemData {
public:
    ItemData(std::vector<MapItemLayer> layers, std::vector<MapItemType> types, const CLayerScaleRanges* ranges)
        : m_layers(std::move(layers)), m_types(std::move(types)), m_ranges(ranges)
    {
    }
    const MapItemLayer* ItemLayer(uint16_t layer) const override
    {
        return layer < m_layers.size() ? &m_layers[layer] : nullptr;
    }
    uint16_t ItemTypeCount() const override { return static_cast<uint16_t>(m_types.size()); }
    const MapItemType* ItemType(uint16_t index) const override
    {
        return index < m_types.size() ? &m_types[index] : nullptr;
    }
    uint16_t ItemTypeAt(uint16_t position) const override { return position < m_types.size() ? position : 0xFFFF; }
    bool OrderingFlag() const override { return true; }
    // The layer's two label ranges in the current detail row; empty without them.
    void ItemTypeScaleRanges(uint16_t index, double ranges[4]) const override
    {
        uint8_t row = 0;
        EngGetSetting(kEngSettingDetailIndex, &row);
        LayerScaleRangeSet set{};
        if (m_ranges == nullptr || m_ranges->GetRanges(index, set, row) == 0)
            set = {};
        ranges[0] = set.label1.from;
        ranges[1] = set.label1.to;
        ranges[2] = set.label2.from;
        ranges[3] = set.label2.to;
    }

private:
    std::vector<MapItemLayer> m_layers;
    std::vector<MapItemType> m_types;
    const CLayerScaleRanges* m_ranges;
};

// The engine's state is only the pattern each session clones and binds to its own view.
class CLentMapSessionSet::PatternView final : public ILayerStateView {
public:
    double CurrentScale() const override { return 0.0; }
    IntRect ViewRect() const override { return {0, 0, 0, 0}; }
    MapPoint Centre() const override { return {0.0, 0.0}; }
    MapBox ViewRectToGeoBox(const IntRect&) const override { return {0.0, 0.0, 0.0, 0.0}; }
    void ZoomAboutCentre(double) override {}
};

CLentMapSessionSet::CLentMapSessionSet(CMapHandle* handle)
{
    auto* map = reinterpret_cast<CMapListNode*>(handle);
    if (const CAttributeTable* data = EngineDataOf(map))
        Build(map, *data);
}

CLentMapSessionSet::CLentMapSessionSet(CMapListNode* map, const CAttributeTable& data)
{
    Build(map, data);
}

CLentMapSessionSet::~CLentMapSessionSet() = default;

void CLentMapSessionSet::Build(CMapListNode* map, const CAttributeTable& data)
{
    const uint16_t count = data.layerTable != nullptr ? data.layerCount : 0;
    if (map == nullptr || map->Context() == nullptr || count == 0)
        return;
    // The map database's units are degrees: a loan whose context kept the neutral ground
    // factor gets the engine's metres per degree, so that a view's scale in metres shows
    // what it says. The loan's context is its own copy.
    CMapContext& context = *map->Context();
    if (context.values[kGroundFactor] == 1.0)
        context.values[kGroundFactor] = kGeoMetresPerDegree;

    const CLayerCache* cache = CLayerCache::Instance();
    CLayerScaleRanges* ranges = data.configLists.scaleRanges;
    if (ranges != nullptr && ranges->LayerCount() < count)
        ranges = nullptr;
    // A map record per map whose layers lie in the table, for the per-map switches and limits.
    for (uint16_t m = 0; data.mapRecords != nullptr && m < data.mapCount; ++m) {
        const CMapRecord& record = data.mapRecords[m];
        if (record.layerTable.first < 0 || record.layerTable.count == 0 ||
            static_cast<uint32_t>(record.layerTable.first) + record.layerTable.count > count)
            continue;
        m_maps.push_back({static_cast<uint32_t>(record.imageType), static_cast<uint16_t>(record.layerTable.first),
                          record.layerTable.count, 0, {}});
    }
    if (m_maps.empty())
        m_maps.push_back({0, 0, count, 0, {}});
    const std::vector<uint32_t> order = DrawRanks(data, m_maps, count);
    const auto step = static_cast<uint16_t>(std::min<uint32_t>(kDisplayOrderStep, 0xFFFFu / count));

    std::vector<MapItemLayer> layers(count);
    std::vector<MapItemType> types(count);
    m_slots.reserve(count);
    for (uint16_t l = 0; l < count; ++l) {
        const CLayerShared* record = cache != nullptr ? cache->Layer(l) : nullptr;
        const uint8_t kind = record != nullptr ? record->recordKind : CLayerShared::kNoKind;
        // The data gives a layer no class number.
        m_slots.push_back({data.GetLayerName(l, nullptr), 0, kind, 0, LayerSlotRecord::kNoType, l, 0});
        MapItemLayer& layer = layers[l];
        layer = {1, 0, 0, 0.0, 0.0, {0.0, 0.0, 0.0, 0.0}, {}, nullptr, {}};
        layer.phases[kFeaturePhase] = {l, 1};
        // The whole world: the layer walk itself keeps to the box asked for.
        types[l] = {0, kind, MapItemType::kNoCode, l, static_cast<uint16_t>((order[l] + 1) * step), 1,
                    {-180.0, 180.0, -90.0, 90.0}};
        m_visibility.push_back(ranges != nullptr ? ranges->LayerList(l) : nullptr);
    }
    m_defaults.assign(count, 1);

    // The map's layer view, which the states hand on with their switches; the switches take
    // their defaults only with it.
    m_mapData.dataSession = context.layerData;
    m_mapData.slots = m_slots.data();
    m_mapData.slotCount = count;
    m_mapData.maps = m_maps.data();
    m_mapData.mapCount = static_cast<uint16_t>(m_maps.size());
    m_mapData.itemTypes = &m_itemTypes;
    m_mapData.visibility = ranges != nullptr ? m_visibility.data() : nullptr;
    m_mapData.defaults = m_defaults.data();
    m_items = std::make_unique<ItemData>(std::move(layers), std::move(types), ranges);
    m_view = std::make_unique<PatternView>();
    m_state = std::make_unique<CLayerState>();
    if (m_state->Init(count) != 1) {
        EngLogPrintf("CLentMapSessionSet: no layer state for %u layers", static_cast<unsigned>(count));
        m_state.reset();
        return;
    }
    m_state->Bind(&m_mapData, m_view.get(), nullptr);
    if (!m_state->IsReady()) {
        m_state.reset();
        return;
    }

    m_set.map = map;
    m_set.layerState = m_state.get();
    m_set.mapData = &m_mapData;
    m_set.layers = data.layerTable;
    m_set.layerCount = count;
    // A view pans within the maps' box and shows it, or the base map's, whole.
    m_set.extent = PlaneExtent(data.bounds, m_set.extent);
    m_set.detailExtent = PlaneExtent(data.secondBounds, m_set.extent);
    m_set.itemData = m_items.get();
    m_set.images = &CRoutingMapServices::Instance().Images();
    m_set.poiTable = BuildPoiTable(*map, count);
    m_set.scaleRanges = ranges;
}

const SessionPoiTable* CLentMapSessionSet::BuildPoiTable(CMapListNode& map, uint16_t layerCount)
{
    auto* database = dynamic_cast<ExternalDBase*>(map.Context()->addressDb);
    if (database == nullptr)
        return nullptr;
    // Read now on the loan's own database handle; the names are copied.
    CDbSearchCursorSet cursors(database);
    CDbSearchCursor* table = nullptr;
    for (uint16_t t = 0; t < cursors.Count() && table == nullptr; ++t) {
        CDbSearchCursor* cursor = cursors.Cursor(t);
        if (cursor != nullptr && cursor->HasTable() && cursor->GetFieldCount() > 0)
            table = cursor;
    }
    if (table == nullptr)
        return nullptr;
    const CNameGroupTable* group = table->Reader() != nullptr ? table->Reader()->NameGroup() : nullptr;
    // The count is the map's: at most what a 16-bit category number reaches.
    const uint32_t count = std::min<uint32_t>(table->GetFieldCount(), 0x7FFF);
    m_poiNames.reserve(count);
    m_poiLayers.reserve(count);
    m_poiCategories.reserve(count);
    for (uint32_t c = 0; c < count; ++c) {
        char name[kCategoryNameBytes] = {};
        table->GetFieldName(name, sizeof name, c, -1);
        name[sizeof name - 1] = '\0';
        m_poiNames.emplace_back(name);
        const uint8_t code = table->GetFieldType(c);
        uint16_t layer = kNoLayer;
        if (group != nullptr && group->HasIndexMap() && code >= 1 && code <= group->GetDistributionSize())
            layer = group->GetValue(code);
        m_poiLayers.push_back(layer < layerCount ? layer : kNoLayer);
    }
    // The vectors are whole: what the categories point into no longer moves.
    for (uint32_t c = 0; c < count; ++c) {
        const bool placed = m_poiLayers[c] != kNoLayer;
        m_poiCategories.push_back(SessionPoiCategory{m_poiNames[c].c_str(), table->GetFieldType(c),
                                                     placed ? &m_poiLayers[c] : nullptr,
                                                     static_cast<uint16_t>(placed ? 1 : 0)});
    }
    m_poiTable.categories = m_poiCategories.data();
    m_poiTable.count = static_cast<uint16_t>(count);
    return &m_poiTable;
}
