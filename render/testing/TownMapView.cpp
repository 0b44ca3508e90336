#include "TownMapView.h"

#include "CCellWalk.h"
#include "CLayerDataServices.h"
#include "CLineClipper.h"
#include "CMapEngine.h"
#include "CTextRecordDecoder.h"
#include "EngineStartupServices.h"
#include "ILayerStateSources.h"
#include "LayerDataServices.h"
#include "MapContainerServices.h"
#include "RoutingMapServices.h"
#include "cvnHost.h"

#include <memory>

namespace town {

namespace {

constexpr uint32_t kMainBytes = 32u << 20;

// The map's item records: one plain layer a stage listing its item type in phase 1.
class TownItemData final : public IMapItemData {
public:
    TownItemData()
    {
        for (int32_t s = 0; s < kStages; ++s) {
            MapItemLayer layer{1, 0, 0, 0.0, 0.0, {0, 0, 0, 0}, {}, nullptr, {}};
            layer.phases[1] = {static_cast<uint16_t>(s), 1};
            m_layers[s] = layer;
            m_types[s] = {0, LayerOf(static_cast<Stage>(s)).recordKind, MapItemType::kNoCode, static_cast<uint16_t>(s),
                          DisplayOrderOf(static_cast<Stage>(s)), 1, {-180.0, 180.0, -90.0, 90.0}};
        }
    }
    const MapItemLayer* ItemLayer(uint16_t layer) const override { return layer < kStages ? &m_layers[layer] : nullptr; }
    uint16_t ItemTypeCount() const override { return kStages; }
    const MapItemType* ItemType(uint16_t index) const override { return index < kStages ? &m_types[index] : nullptr; }
    uint16_t ItemTypeAt(uint16_t position) const override { return position < kStages ? position : 0xFFFF; }
    bool OrderingFlag() const override { return true; }
    void ItemTypeScaleRanges(uint16_t, double ranges[4]) const override
    {
        ranges[0] = ranges[2] = 0.0;
        ranges[1] = ranges[3] = 1e9;
    }

private:
    MapItemLayer m_layers[kStages];
    MapItemType m_types[kStages];
};

// What the layer state reads of the scene's view.
class TownStateView final : public ILayerStateView {
public:
    double CurrentScale() const override { return 1000.0; }
    IntRect ViewRect() const override { return {0, 0, kWidth, kHeight}; }
    MapPoint Centre() const override
    {
        return {kWest + kWidth * kUnitsPerPixel * kDegreesPerUnit / 2, kSouth + kHeight * kUnitsPerPixel * kDegreesPerUnit / 2};
    }
    MapBox ViewRectToGeoBox(const IntRect&) const override
    {
        return {kWest, kWest + kWidth * kUnitsPerPixel * kDegreesPerUnit, kSouth,
                kSouth + kHeight * kUnitsPerPixel * kDegreesPerUnit};
    }
    void ZoomAboutCentre(double) override {}
};

}  // namespace

uint16_t DisplayOrderOf(Stage stage)
{
    return static_cast<uint16_t>(100 + 100 * stage);
}

TownMapView::TownMapView(const Scene& scene, const std::string& hostRoot, bool withView)
{
    m_open = Open(scene, hostRoot, withView);
    if (!m_open)
        Close();
}

TownMapView::~TownMapView()
{
    Close();
}

bool TownMapView::ShowScene(CMapView& view)
{
    const double east = kWest + kWidth * kUnitsPerPixel * kDegreesPerUnit;
    const double north = kSouth + kHeight * kUnitsPerPixel * kDegreesPerUnit;
    const ScreenPoint screen[3] = {{0, 0}, {kWidth, 0}, {0, kHeight}};
    const MapPoint map[3] = {{kWest, north}, {east, north}, {kWest, kSouth}};
    if (view.Session().Projection().Setup(screen, map) == 0)
        return false;
    view.Session().ApplyViewRect({0, 0, kWidth, kHeight});
    view.Session().Refresh(0);
    return true;
}

bool TownMapView::Open(const Scene& scene, const std::string& hostRoot, bool withView)
{
    cvnHost::SetDeviceRoot(hostRoot);
    cvnMapTesting::WrittenMapSet written;
    if (!cvnMapTesting::CMapSetWriter::Write(BuildMapSet(scene), hostRoot, &written) || written.containers.size() != 1 ||
        written.layerFiles.size() != static_cast<size_t>(kStages)) {
        m_failure = "the set was not written";
        return false;
    }
    // Production's own parts throughout; the cell walks are production's kind, ours so that
    // the walks left held can be counted.
    EngSetStartupServices(nullptr);
    EngSetLayerDataServices(nullptr);
    EngSetLayerDataParts(nullptr);
    EngSetCellWalkServices(&m_walks);
    m_memory = std::make_unique<uint8_t[]>(kMainBytes);
    const EngMemoryArea area{m_memory.get(), kMainBytes};
    m_dbSet = CMapDbSet::Create(&area, 1, nullptr, nullptr);
    if (m_dbSet == nullptr) {
        m_failure = "no map database set";
        return false;
    }
    const char* paths[1] = {written.containers[0].c_str()};
    if (m_dbSet->OpenMaps(paths, 1, &m_resources, 0) != 0) {
        m_failure = "the maps do not open";
        return false;
    }
    m_handle = m_dbSet->AcquireMap(3);
    if (m_handle == nullptr || CAttributeTable::Current() == nullptr) {
        m_failure = "no map lent";
        return false;
    }

    // The layer state: a slot a layer, all of one layer type, shown by default.
    for (int32_t s = 0; s < kStages; ++s) {
        const MapLayerFacts& layer = LayerOf(static_cast<Stage>(s));
        m_slots.push_back({layer.name, 1, layer.recordKind, 0, 0, static_cast<uint16_t>(s), 0});
        m_typeSlots.push_back(static_cast<uint16_t>(s));
    }
    m_types.push_back({"all", 1, 0, 0, m_typeSlots.data(), static_cast<uint16_t>(m_typeSlots.size())});
    m_maps.push_back({1, 0, static_cast<uint16_t>(kStages), 0, {}});
    m_defaults.assign(kStages, 1);
    m_mapData.slots = m_slots.data();
    m_mapData.slotCount = static_cast<uint16_t>(m_slots.size());
    m_mapData.types = m_types.data();
    m_mapData.typeCount = static_cast<uint16_t>(m_types.size());
    m_mapData.maps = m_maps.data();
    m_mapData.mapCount = static_cast<uint16_t>(m_maps.size());
    m_mapData.itemTypes = &m_itemTypes;
    m_mapData.defaults = m_defaults.data();
    m_stateView = std::make_unique<TownStateView>();
    m_state = std::make_unique<CLayerState>();
    if (m_state->Init(m_mapData.slotCount) != 1) {
        m_failure = "no layer state";
        return false;
    }
    m_state->Bind(&m_mapData, m_stateView.get(), nullptr);
    if (!m_state->IsReady()) {
        m_failure = "the layer state is not ready";
        return false;
    }

    m_items = std::make_unique<TownItemData>();
    const CAttributeTable& engineData = *CAttributeTable::Current();
    m_set.map = reinterpret_cast<CMapListNode*>(m_handle);
    m_set.layerState = m_state.get();
    m_set.mapData = &m_mapData;
    m_set.layers = engineData.layerTable;
    m_set.layerCount = engineData.layerCount;
    m_set.itemData = m_items.get();
    if (!withView)
        return true;
    m_view.reset(CMapView::Open(m_set, {}, "Map", false, {}));
    if (m_view == nullptr || !ShowScene(*m_view)) {
        m_view.reset();
        m_failure = "the map view does not open";
        return false;
    }
    return true;
}

void TownMapView::Close()
{
    m_open = false;
    m_view.reset();
    m_state.reset();
    if (m_dbSet != nullptr) {
        if (m_handle != nullptr)
            m_dbSet->ReleaseMap(m_handle);
        m_handle = nullptr;
        m_dbSet->Close();
        delete m_dbSet;
        m_dbSet = nullptr;
    }
    CLineClipper::FreeSharedWorkAreas();
    m_memory.reset();
    EngSetRecordDecoderKinds(nullptr);
    EngSetMapContainerServices(nullptr);
    EngSetMapServiceServices(nullptr);
    EngSetCellWalkServices(nullptr);
    EngSetLayerDataParts(nullptr);
    EngSetLayerDataServices(nullptr);
    EngSetStartupServices(nullptr);
    EngSetStartupFlag(0);
    cvnHost::SetDeviceRoot("");
}

}  // namespace town
