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
#include "CSearchCursorAttrTable.h"
#include "EngHooks.h"
#include "ExternalDBase.h"
#include "EngSettings.h"
#include "GeoMetric.h"
#include "IFeatureNameSource.h"
#include "MainLayRecord.h"
#include "SessionPlane.h"

#include <algorithm>
#include <cstring>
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

// The POI table as the attribute table of the places' layers.
class CLentMapSessionSet::PoiTables final : public ILayerAttrTables {
public:
    PoiTables(CDbSearchCursor* cursor, std::vector<uint16_t> layers) : m_table(cursor), m_layers(std::move(layers)) {}
    uint32_t TableCount() override { return 1; }
    ILayerAttrTable* Table(uint32_t index) override { return index == 0 ? &m_table : nullptr; }
    // A layer type is an engine layer here.
    int32_t TableOfType(uint32_t type) override
    {
        return std::find(m_layers.begin(), m_layers.end(), type) != m_layers.end() ? 0 : -1;
    }

private:
    CSearchCursorAttrTable m_table;
    std::vector<uint16_t> m_layers;
};

// The names of the places' features: kept in the features themselves, their categories the
// POI table's fields and their subcategories the fields' values.
class CLentMapSessionSet::PoiNames final : public IFeatureNameSource, public IFeatureNameSources {
public:
    PoiNames(CDbSearchCursor* cursor, const std::vector<std::string>& categories, std::vector<uint16_t> layers)
        : m_cursor(cursor), m_categories(categories), m_layers(std::move(layers))
    {
    }

    IFeatureNameSource* Source(uint32_t layerIndex) override
    {
        return std::find(m_layers.begin(), m_layers.end(), layerIndex) != m_layers.end() ? this : nullptr;
    }
    int16_t LabelLevel(uint32_t, uint16_t, int16_t decoderLevel) override { return decoderLevel; }

    bool HasTable() override { return true; }
    uint32_t RecordTypeCount() override { return static_cast<uint32_t>(m_categories.size()); }
    const char* RecordTypeName(uint32_t type) override
    {
        return type < m_categories.size() ? m_categories[type].c_str() : nullptr;
    }
    uint32_t FieldCount(uint32_t type) override
    {
        return type < m_categories.size() ? m_cursor->GetSubFieldCount(type) : 0;
    }
    // Subcategory codes count from 1.
    int32_t PriorityField(uint32_t type, uint8_t priority) override
    {
        return priority >= 1 && priority <= FieldCount(type) ? priority - 1 : -1;
    }
    int RecordTypeText(uint32_t type, char* out, size_t size) override
    {
        return Copy(RecordTypeName(type), out, size);
    }
    // The raw name of a subcategory is its category's, its text its own.
    int FieldName(uint32_t type, uint32_t field, char* out, size_t size) override
    {
        return field < FieldCount(type) ? RecordTypeText(type, out, size) : 0;
    }
    int FieldText(uint32_t type, uint32_t field, char* out, size_t size) override
    {
        if (field >= FieldCount(type) || out == nullptr || size == 0)
            return 0;
        out[0] = '\0';
        m_cursor->GetFieldName(out, size, type, static_cast<int32_t>(field));
        out[size - 1] = '\0';
        return 1;
    }
    uint8_t FieldKind(uint32_t type, uint32_t field) override
    {
        return field < FieldCount(type) ? m_cursor->GetSubFieldType(type, field) : 255;
    }
    uint16_t FieldPartTotal(uint32_t, uint32_t) override { return 0; }
    int32_t ReadRecordById(int32_t) override { return -1; }
    int32_t NameKeyOf(int32_t, const CFeaturePos&, uint8_t, uint8_t) override { return -1; }
    int ReadNameByKey(int32_t, char*, size_t) override { return 0; }
    int ReadNameByRecord(int32_t, char*, size_t) override { return 0; }
    int ReadRecordText(int32_t, char*, size_t) override { return 0; }
    uint16_t AltCount(int32_t) override { return 0; }
    int ReadAlt(int32_t, uint16_t, CAltName*) override { return 0; }
    int ReadLabelRecord(int32_t, uint32_t, char*, size_t, uint16_t*, uint8_t*) override { return 0; }
    int ReadNameParts(int32_t, CNamePartRecord*) override { return 0; }
    bool TextsInFeatures() override { return true; }
    bool HasGroups() override { return false; }
    uint16_t GroupCount(int32_t, int32_t) override { return 0; }
    int GroupValues(int32_t, uint16_t*, uint16_t*) override { return 0; }
    const IDbCollation* KeyCollation() override { return nullptr; }

private:
    static int Copy(const char* text, char* out, size_t size)
    {
        if (text == nullptr || out == nullptr || size == 0)
            return 0;
        const size_t length = std::min(std::strlen(text), size - 1);
        std::memcpy(out, text, length);
        out[length] = '\0';
        return 1;
    }

    CDbSearchCursor* m_cursor;
    const std::vector<std::string>& m_categories;
    std::vector<uint16_t> m_layers;
};

// Slot and layer share their number; every cell of a layer is in its slot.
class CLentMapSessionSet::LayerSlots final : public ILayerCellSlots {
public:
    explicit LayerSlots(uint16_t count) : m_count(count) {}
    int FindSlot(uint32_t layer, uint32_t) const override { return layer < m_count ? static_cast<int>(layer) : -1; }

private:
    uint16_t m_count;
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
    BuildPoiFilter();
}

void CLentMapSessionSet::BuildPoiFilter()
{
    if (m_poiCursor == nullptr || m_poiCategories.empty() || m_state == nullptr || m_state->filter == nullptr)
        return;
    const size_t count = m_poiCategories.size();
    m_types.reserve(count);
    m_poiSlots.reserve(count);
    m_fieldCounts.reserve(count);
    std::vector<uint16_t> layers;
    for (size_t c = 0; c < count; ++c) {
        const SessionPoiCategory& category = m_poiCategories[c];
        m_types.push_back({category.name, category.classNumber, 0, 0, category.layers, category.layerCount});
        m_poiSlots.push_back({category.layers, category.layerCount});
        // A category's subcategories are its values; at most what a value switch counts.
        m_fieldCounts.push_back(static_cast<uint16_t>(
            std::min<uint32_t>(m_poiCursor->GetSubFieldCount(static_cast<uint32_t>(c)), 0xFF)));
        for (uint16_t i = 0; i < category.layerCount; ++i) {
            const uint16_t layer = category.layers[i];
            LayerSlotRecord& slot = m_slots[layer];
            if (slot.typeIndex == LayerSlotRecord::kNoType)
                slot.typeIndex = static_cast<uint16_t>(c);
            if (std::find(layers.begin(), layers.end(), layer) == layers.end())
                layers.push_back(layer);
        }
    }
    m_mapData.types = m_types.data();
    m_mapData.typeCount = static_cast<uint16_t>(m_types.size());
    m_mapData.poiCategories = m_poiSlots.data();
    m_mapData.poiCount = static_cast<uint16_t>(m_poiSlots.size());
    m_poiRecords = {m_fieldCounts.data(), static_cast<uint16_t>(m_fieldCounts.size())};
    m_recordTables[0] = &m_poiRecords;
    m_attrLayers = {m_recordTables, 1};
    m_cells = std::make_unique<LayerSlots>(m_set.layerCount);
    m_state->cells = m_cells.get();
    if (CAttrFilterTable::Build(*m_state->filter, &m_attrLayers) == 0) {
        EngLogPrintf("CLentMapSessionSet: no attribute filter for %u categories", static_cast<unsigned>(count));
        return;
    }
    m_names = std::make_unique<PoiNames>(m_poiCursor, m_poiNames, layers);
    m_set.nameSources = m_names.get();
    m_attrTables = std::make_unique<PoiTables>(m_poiCursor, std::move(layers));
    m_set.attrTables = m_attrTables.get();
}

const SessionPoiTable* CLentMapSessionSet::BuildPoiTable(CMapListNode& map, uint16_t layerCount)
{
    auto* database = dynamic_cast<ExternalDBase*>(map.Context()->addressDb);
    if (database == nullptr)
        return nullptr;
    // Read on the loan's own database handle; the names are copied, the cursor kept for the
    // attribute filter.
    m_cursors = std::make_unique<CDbSearchCursorSet>(database);
    CDbSearchCursorSet& cursors = *m_cursors;
    CDbSearchCursor* table = nullptr;
    for (uint16_t t = 0; t < cursors.Count() && table == nullptr; ++t) {
        CDbSearchCursor* cursor = cursors.Cursor(t);
        if (cursor != nullptr && cursor->HasTable() && cursor->GetFieldCount() > 0)
            table = cursor;
    }
    if (table == nullptr)
        return nullptr;
    m_poiCursor = table;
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
