// A map session collecting the items of a 240 x 320 view over a layer of 10,000 point
// features written with the layer-file writer (100 cells of 100): the item list alone, a
// frame's work of collecting, walking every item type's features and building their shapes,
// and a touch's: the view's items collected through a map view's feature access, then a pick
// at the view's centre; milliseconds per frame. No peer does this work, so there is no ratio.
#include "CBlockArena.h"
#include "CDecoderSet.h"
#include "CFeatureAccess.h"
#include "CFileProvider.h"
#include "CLayerCache.h"
#include "CLayerFileWriter.h"
#include "CLayerShared.h"
#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapData.h"
#include "CMapItemList.h"
#include "CMapItemQueries.h"
#include "CMapSession.h"
#include "CPicker.h"
#include "EngFileStream.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "LayerQueryDoubles.h"
#include "MapContainerServices.h"
#include "MapItemSessionDouble.h"
#include "cvnHost.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace cvnLayerQueryTesting;

constexpr IntRect kView{0, 0, 240, 320};

std::string g_root;

void* PoolAlloc(uint32_t size) { return std::malloc(size); }
void* PoolRealloc(void* block, uint32_t size) { return std::realloc(block, size); }
void PoolFree(void* block) { std::free(block); }
uint32_t PoolSize(void*) { return 0; }

class StateView final : public ILayerStateView {
public:
    double CurrentScale() const override { return 5000.0; }
    IntRect ViewRect() const override { return kView; }
    MapPoint Centre() const override { return {8.5, 45.5}; }
    MapBox ViewRectToGeoBox(const IntRect&) const override { return {8.0, 9.0, 45.0, 46.0}; }
    void ZoomAboutCentre(double) override {}
};

Containers g_containers;
PointKinds g_kinds;
Walks g_walks;
CCoordScale g_scale;
CCoordSystem g_coords(1.0, &g_scale);
std::vector<CEngineStream> g_streams(3);
CLayerData g_layerData;
CLayerCache* g_cache = nullptr;

cvnItemTesting::ItemSession g_items;   // the map data's item records
LayerSlotRecord g_slots[1] = {{"points", 1, 11, 0, 0, 0, 0}};
const uint16_t g_typeSlots[1] = {0};
LayerTypeRecord g_types[1] = {{"all", 1, 0, 0, g_typeSlots, 1}};
LayerMapRecord g_maps[1] = {{1, 0, 1, 0, {}}};
LayerItemTypeTable g_itemTypes{nullptr, 0, nullptr, 0, {{0, 0}, {0, 0}}};
uint8_t g_defaults[1] = {1};
CLayerTableEntry g_layerTable[1] = {{{0, 0}, 0, 0, 11}};
LayerStateMapData g_mapData{};
StateView g_engineView;
CLayerState* g_engineState = nullptr;
CMapListNode* g_node = nullptr;
CMapSession* g_session = nullptr;

void WriteFile(const std::string& relative, const std::string& content)
{
    const std::filesystem::path path = std::filesystem::path(g_root) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

bool MakeLayer()
{
    g_recordsPerCell = 100;
    EngSetMapContainerServices(&g_containers);
    EngSetRecordDecoderKinds(&g_kinds);
    EngSetCellWalkServices(&g_walks);
    SetGridScale(g_scale);
    g_walks.coords = &g_coords;
    cvnMapTesting::LayerHeader header;
    header.recordKind = 11;
    header.workSize = 4096;
    PlaceOnGrid(header);
    WriteFile("SDMMC/bench/L0.lay", cvnMapTesting::CLayerFileWriter::BuildLayerFile(header, std::string(2000, 'c')));
    WriteFile("SDMMC/bench/L0.idx", cvnMapTesting::CLayerFileWriter::BuildIndexV0(100, false));
    if (!EngFileOpen("\\SDMMC\\bench\\L0.lay", &g_streams[0]) || !EngFileOpen("\\SDMMC\\bench\\L0.idx", &g_streams[1]))
        return false;
    g_layerData.streams = g_streams.data();
    g_layerData.layerCount = 1;
    g_layerData.buffers = CLayerDataBuffers::Create();
    g_layerData.decoders = CDecoderSet::Create();
    g_cache = CLayerCache::Create(1);
    const CLayerCellIndex::Range range{0, 0};
    return g_cache != nullptr && g_cache->CellIndex()->SetRanges(&range, 1, 1) &&
           g_cache->SetupLayer(&g_layerData, 0, 0);
}

// One session showing the layer's square (8..9 E, 45..46 N) on the view; item type 0 lists
// the points in phase 1 of layer 0.
bool OpenSession()
{
    g_items.layers = {cvnItemTesting::PlainLayer()};
    g_items.layers[0].phases[1] = {0, 1};
    g_items.present = {true};
    g_items.types = {cvnItemTesting::Type(11, 0)};
    g_items.positions = {0};
    g_mapData.slots = g_slots;
    g_mapData.slotCount = 1;
    g_mapData.types = g_types;
    g_mapData.typeCount = 1;
    g_mapData.maps = g_maps;
    g_mapData.mapCount = 1;
    g_mapData.itemTypes = &g_itemTypes;
    g_mapData.defaults = g_defaults;
    g_engineState = new CLayerState;
    if (g_engineState->Init(1) != 1)
        return false;
    g_engineState->Bind(&g_mapData, &g_engineView, nullptr);
    auto* context = new CMapContext;
    context->session = 1;
    context->layerData = &g_layerData;
    g_node = new CMapListNode;
    CMapListNode::Init(g_node, context, nullptr, true);
    MapSessionSet set;
    set.map = g_node;
    set.layerState = g_engineState;
    set.mapData = &g_mapData;
    set.layers = g_layerTable;
    set.layerCount = 1;
    set.itemData = &g_items;
    g_session = CMapSession::Open(set, {}, "Map", false);
    if (g_session == nullptr)
        return false;
    const ScreenPoint screen[3] = {{0, 0}, {240, 0}, {0, 320}};
    const MapPoint map[3] = {{8.0, 46.0}, {9.0, 46.0}, {8.0, 45.0}};
    if (g_session->Projection().Setup(screen, map) == 0)
        return false;
    g_session->ApplyViewRect(kView);
    g_session->Refresh(0);
    const uint16_t layer = 0;   // the picker walks the visible layers
    return g_session->SetVisibleLayers(&layer, 1) == 1;
}

void CloseSession()
{
    if (g_node != nullptr) {
        if (g_node->Context() != nullptr)
            g_node->Context()->layerData = nullptr;   // ours
        delete g_node;   // deletes the session
    }
    delete g_engineState;
}

void CollectItems(benchmark::State& state)
{
    CMapItemList* list = g_session->GetItemList();
    size_t items = 0;
    for (auto _ : state) {
        list->CollectInBox(kView, 0, 0, {0, 0, 0, 0});
        items += list->ItemCount();
    }
    state.counters["items"] = benchmark::Counter(static_cast<double>(items), benchmark::Counter::kAvgIterations);
}

// A frame: the items of the view, each item type's features walked and shaped.
void CollectWalkAndShape(benchmark::State& state)
{
    CMapItemList* list = g_session->GetItemList();
    size_t shaped = 0;
    for (auto _ : state) {
        list->CollectInBox(kView, 0, 0, {0, 0, 0, 0});
        for (uint32_t i = 0; i < list->ItemCount(); ++i) {
            CMapItemQuery* query = list->GetQueryFor(list->Items()[i]);
            CLayerFeatureQuery* features = query != nullptr ? query->AsLayerFeatures() : nullptr;
            if (features == nullptr || features->BeginQuery(nullptr, nullptr) == 0)
                continue;
            while (CFeatureItem* item = features->NextFeature())
                shaped += item->BuildShape(1, false) != nullptr ? 1 : 0;
        }
    }
    if (shaped == 0)
        state.SkipWithError("nothing shaped");
    state.counters["features"] = benchmark::Counter(static_cast<double>(shaped), benchmark::Counter::kAvgIterations);
}

// A touch: the items through the feature access, as the renderer collects them, and a pick in
// the 11 x 11 square about the centre.
void CollectAndPick(benchmark::State& state)
{
    CFeatureAccess access(g_session->GetItemList(), nullptr);
    CPicker picker(g_session);
    size_t items = 0;
    size_t picked = 0;
    for (auto _ : state) {
        access.CollectItemsInBox(kView, 0, nullptr);
        items += access.GetItemCount();
        picked += picker.PickAt({120, 160}, 5, 0, 0);
    }
    picker.Release();
    if (items == 0)
        state.SkipWithError("nothing collected");
    state.counters["items"] = benchmark::Counter(static_cast<double>(items), benchmark::Counter::kAvgIterations);
    state.counters["picked"] = benchmark::Counter(static_cast<double>(picked), benchmark::Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "cvnMapItemsBench.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return 1;
    g_root = pattern;
    cvnHost::SetDeviceRoot(g_root);
    EngPoolSetCallbacks(&PoolAlloc, &PoolRealloc, &PoolFree, &PoolSize);
    static EngFileCallbacks table{};
    EngSetFileProviderMaker(&CFileProvider::Create);
    EngGetServices()->FileProvider()->GetCallbacks(&table);
    EngSetFileHooks(&table);
    CLayerShared::SetStartupFlag(true);
    CBlockArena::SetupEngineArea();
    if (!MakeLayer() || !OpenSession()) {
        std::fprintf(stderr, "map set-up failed\n");
        return 1;
    }
    benchmark::RegisterBenchmark("MapItems/collect/240x320", &CollectItems)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MapItems/frame/240x320", &CollectWalkAndShape)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MapItems/collect-and-pick/240x320", &CollectAndPick)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseSession();
    CLineClipper::FreeSharedWorkAreas();
    CLayerDataBuffers::Free(g_layerData.buffers);
    CDecoderSet::Destroy(g_layerData.decoders);
    CLayerCache::Delete(g_cache);
    EngFileClose(&g_streams[0]);
    EngFileClose(&g_streams[1]);
    std::filesystem::remove_all(g_root);
    return 0;
}
