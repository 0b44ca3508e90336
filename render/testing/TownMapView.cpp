#include "TownMapView.h"

#include "CBlockArena.h"
#include "CFileProvider.h"
#include "CLayerCellIndex.h"
#include "CLayerShared.h"
#include "CLineClipper.h"
#include "CMapContext.h"
#include "CRecordDecoderKinds.h"
#include "CTextRecordDecoder.h"
#include "CVFileSystem.h"
#include "EngContainers.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "ILayerStateSources.h"
#include "LayerDataServices.h"
#include "cvnHost.h"

#include <cstdlib>
#include <new>

namespace town {

namespace {

void* PoolAlloc(uint32_t size)
{
    return std::malloc(size);
}
void* PoolRealloc(void* block, uint32_t size)
{
    return std::realloc(block, size);
}
void PoolFree(void* block)
{
    std::free(block);
}
uint32_t PoolSize(void*)
{
    return 0;
}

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
    EngPoolSetCallbacks(&PoolAlloc, &PoolRealloc, &PoolFree, &PoolSize);
    EngSetFileProviderMaker(&CFileProvider::Create);
    IEngFileProvider* provider = EngGetServices()->FileProvider();
    if (provider == nullptr || provider->GetCallbacks(&m_files) != 1) {
        m_failure = "no file provider";
        return false;
    }
    EngSetFileHooks(&m_files);
    EngSetFileCallbacks(&m_files);
    m_containers = std::make_unique<CMapContainers>();
    EngSetMapContainerServices(m_containers.get());
    EngInstallRecordDecoderKinds();
    EngSetCellWalkServices(&m_walks);
    CLayerShared::SetStartupFlag(true);
    CBlockArena::SetupEngineArea();

    cvnMapTesting::WrittenMapSet written;
    if (!cvnMapTesting::CMapSetWriter::Write(BuildMapSet(scene), hostRoot, &written) || written.containers.size() != 1 ||
        written.layerFiles.size() != static_cast<size_t>(kStages)) {
        m_failure = "the set was not written";
        return false;
    }
    if (EngMountContainer(written.containers[0].c_str(), nullptr) < 0) {
        m_failure = "the container does not mount";
        return false;
    }
    m_mounted = true;
    // The root takes the streams over, closed, and opens them below.
    const size_t streamCount = size_t{kStages} * kLayerFilesPerLayer;
    auto* streams = static_cast<CEngineStream*>(EngPoolAlloc(sizeof(CEngineStream) * streamCount, 1));
    if (streams == nullptr) {
        m_failure = "no streams";
        return false;
    }
    for (size_t i = 0; i < streamCount; ++i)
        new (&streams[i]) CEngineStream();
    CLayerDataServices::Install();
    EngSetLayerDataParts(&m_parts);
    m_root = CLayerDataServices::Create(kStages, streams, nullptr);
    if (m_root == nullptr) {
        m_failure = "no layer data";
        return false;
    }
    for (size_t i = 0; i < static_cast<size_t>(kStages); ++i) {
        if (EngFileOpen(written.layerFiles[i].c_str(), &m_root->streams[i * kLayerFilesPerLayer]) != 1 ||
            EngFileOpen(written.indexFiles[i].c_str(), &m_root->streams[i * kLayerFilesPerLayer + 1]) != 1) {
            m_failure = "layer " + std::to_string(i) + " does not open";
            return false;
        }
    }
    CLayerCache* cache = m_root->cache;
    const CLayerCellIndex::Range range{0, static_cast<uint16_t>(kStages - 1)};
    if (cache->CellIndex()->SetRanges(&range, 1, kStages) != 1) {
        m_failure = "no layer cache";
        return false;
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(kStages); ++i) {
        if (cache->SetupLayer(m_root, i, 0) != 1) {
            m_failure = "layer " + std::to_string(i) + " does not set up";
            return false;
        }
    }

    // The layer state: a slot a layer, all of one layer type, shown by default.
    for (int32_t s = 0; s < kStages; ++s) {
        const MapLayerFacts& layer = LayerOf(static_cast<Stage>(s));
        m_slots.push_back({layer.name, 1, layer.recordKind, 0, 0, static_cast<uint16_t>(s), 0});
        m_typeSlots.push_back(static_cast<uint16_t>(s));
        m_layerTable.push_back({{0, 0}, 0, 0, layer.recordKind});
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
    m_node = new CMapListNode;
    auto* context = new CMapContext;
    context->session = 1;
    context->layerData = m_root;
    CMapListNode::Init(m_node, context, nullptr, true);
    m_set.map = m_node;
    m_set.layerState = m_state.get();
    m_set.mapData = &m_mapData;
    m_set.layers = m_layerTable.data();
    m_set.layerCount = static_cast<uint16_t>(m_layerTable.size());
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
    if (m_node != nullptr) {
        if (m_node->Context() != nullptr)
            m_node->Context()->layerData = nullptr;  // ours
        delete m_node;
        m_node = nullptr;
    }
    m_state.reset();
    CLineClipper::FreeSharedWorkAreas();
    // Every session's copy is closed by now: the root closes with its streams and cache.
    CLayerDataServices::CloseData(m_root);
    m_root = nullptr;
    if (m_mounted)
        CVFileSystem::DestroyInstance();
    m_mounted = false;
    if (m_containers != nullptr) {
        EngSetLayerDataParts(nullptr);
        EngSetLayerDataServices(nullptr);
        EngSetCellWalkServices(nullptr);
        EngSetRecordDecoderKinds(nullptr);
        EngSetMapContainerServices(nullptr);
        CLayerShared::SetStartupFlag(false);
        EngSetFileHooks(nullptr);
        EngSetFileCallbacks(nullptr);
        EngFreeServices();
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        cvnHost::SetDeviceRoot("");
    }
    m_containers.reset();
}

}  // namespace town
