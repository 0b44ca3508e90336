// What a tap on the map costs the quick information when the map flow highlights 1,000 stored
// waypoints and all of them lie under the finger: PickAt at the tap (every highlighted id read
// and projected by the view provider, the waypoint layer's pick, the first hit made current)
// and the nearest-objects list built from it (each hit's short record read again, its distance
// and bearing from the position), in ms per tap. Against the provider's FindObjectsNear alone
// for the same tap and tolerance, the share of the tap that is the highlighted set's walk;
// prints tap / FindObjectsNear, and the pick alone / FindObjectsNear. The view is the
// provider's adapter over the whole town at 240 x 320; the store is written once with its own
// writers in the benchmark's device root, the waypoints scattered within the pick tolerance of
// the tap. The formatter is the unit formatter at its defaults; no setting comes off the bus.
// The map engine's headers name members "slots": before any Qt header defines the word.
#include "TownMapView.h"

#include "CvnMapViewProvider.h"
#include "DemoRoot.h"
#include "IMapRenderer.h"
#include "MapDrawInterface.h"
#include "MapRendererResources.h"
#include "MapUserLayerItems.h"
#include "ResourceManager.h"
#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsPointIndex.h"
#include "UnitFormatter.h"
#include "cvnBenchRatios.h"
#include "cvnCDataItem.h"
#include "cvnHost.h"
#include "cvnMapQuickInfo.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kWaypoints = 1000;
constexpr uint16_t kWaypointSymbol = 3;
// The tap, at the middle of the screen.
constexpr int kTapX = 120;
constexpr int kTapY = 160;
// Inside the pick tolerance on both axes, with a pixel to spare for the store's rounding.
constexpr int kSpread = cvnMapQuickInfo::kPickTolerance - 2;
constexpr int kListFilter = INearestObjectsProvider::kWaypoints | INearestObjectsProvider::kGeocaches |
                            INearestObjectsProvider::kTracks | INearestObjectsProvider::kRoutes;

constexpr double kEast = town::kWest + town::kWidth * town::kUnitsPerPixel * town::kDegreesPerUnit;
constexpr double kNorth = town::kSouth + town::kHeight * town::kUnitsPerPixel * town::kDegreesPerUnit;
constexpr double kLongitude = town::kWest + 120 * town::kUnitsPerPixel * town::kDegreesPerUnit;
constexpr double kLatitude = town::kSouth + 160 * town::kUnitsPerPixel * town::kDegreesPerUnit;

// The town below a temporary folder with the demo day skin beside it, a provider over the whole
// town, the user store in the same device root with the waypoints around the tap, every one
// highlighted, and the quick information over the two.
class Tap {
public:
    Tap()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnMapQuickInfoBench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        char real[PATH_MAX];
        if (::realpath(pattern.c_str(), real) == nullptr)
            return;
        m_root = real;
        if (!OpenTown() || !WriteStore())
            return;
        SetUserLayerStore(&m_store);
        for (const uint32_t id : m_ids)
            m_provider->AddHighlightedObject(id);
        m_view = std::make_unique<ProviderQuickInfoView>(*m_provider);
        m_quickStore = std::make_unique<UgdsQuickInfoStore>(&m_store);
        cvnMapQuickInfoServices services;
        services.view = m_view.get();
        services.store = m_quickStore.get();
        services.formatter = &m_formatter;
        // Neither setting read from the bus: no north shift, and only the active track (none).
        services.northReference = [](double bearing) { return bearing; };
        services.showTracks = [] { return 0; };
        m_info = std::make_unique<cvnMapQuickInfo>(std::move(services));

        // Every waypoint must be under the tap, and listed, or the tap measures less than asked.
        std::vector<uint32_t> near;
        m_provider->FindObjectsNear(kTapX, kTapY, Tolerance(), near);
        std::vector<uint32_t> layer;
        m_provider->PickUserLayer(cvnMapQuickInfo::kWaypointLayerEntry, kTapX, kTapY, Tolerance(), layer);
        m_info->PickAt({kTapX, kTapY});
        const qsizetype listed = m_info->GetNearestObjects(kListFilter)->size();
        std::printf("tap at %d, %d, tolerance %d, zoom level %d: %zu of %d highlighted near, %zu from the waypoint "
                    "layer, %lld listed, current kind %d\n",
                    kTapX, kTapY, Tolerance(), m_view->ZoomLevel(), near.size(), kWaypoints, layer.size(),
                    static_cast<long long>(listed), m_info->kind);
        m_ready = near.size() == static_cast<size_t>(kWaypoints) && listed >= kWaypoints &&
                  m_info->kind == cvnMapQuickInfo::kWaypoint;
    }
    ~Tap()
    {
        m_info.reset();
        m_quickStore.reset();
        m_view.reset();
        SetUserLayerStore(nullptr);
        if (m_storeOpen)
            m_store.DeInit();
        UgdsSetWriteBackTiming({});
        cvnHost::SetDebugSink({});
        m_provider.reset();
        m_resources.reset();
        InstallMapRenderer(nullptr);
        m_map.reset();
        if (!m_root.empty())
            std::filesystem::remove_all(m_root);
    }

    bool Ready() const { return m_ready; }
    cvnMapQuickInfo& Info() { return *m_info; }
    CvnMapViewProvider& Provider() { return *m_provider; }
    // The tolerance PickAt hands the provider in this view.
    int Tolerance()
    {
        int t = m_view->IsRotating() ? 2 * cvnMapQuickInfo::kPickTolerance : cvnMapQuickInfo::kPickTolerance;
        return m_view->IsPerspective() ? 2 * t : t;
    }

private:
    bool OpenTown()
    {
        m_map = std::make_unique<town::TownMapView>(m_scene, m_root, false);
        if (!m_map->IsOpen())
            return false;
        // The town's view made the folder the device root: the skin goes where the demo
        // device's [SKIN] keys name it, and is loaded before the provider hands it over.
        std::string error;
        if (!cvnDemoRoot::WriteDemoSkin(m_root, error))
            return false;
        InstallMapRenderer(&m_renderer);
        ResourceServices resourceServices;
        resourceServices.iniString = [](const char* section, const char* key) {
            return std::string_view(section) == "SKIN" && std::string_view(key) == "DefaultSkinPath"
                       ? QStringLiteral("\\HDD\\App\\Skins\\")
                       : QString();
        };
        m_resources = std::make_unique<ResourceManager>(std::move(resourceServices));
        m_resources->LoadMapSkinForMode(true);
        if (m_resources->MapSkin() == nullptr)
            return false;
        MapViewProviderServices services;
        services.resources = [this] { return m_resources.get(); };
        services.mapDrawKey = [](const char*) { return 0; };
        services.saveZoomLevel = [](int) {};
        services.makeRenderer = [this](const MapViewRendererSetup& setup) -> std::unique_ptr<MapViewRenderer> {
            auto renderer = std::make_unique<SessionSetRenderer>(m_map->SessionSet(), setup);
            if (!renderer->IsReady())
                return nullptr;
            return renderer;
        };
        m_provider = std::make_unique<CvnMapViewProvider>(QRect(0, 0, 240, 320), services);
        auto* fix = dynamic_cast<cvnCDataItem<cvnPVTData_t>*>(m_provider->FindData(0x02000003, 0));
        if (fix == nullptr || fix->Lock() != 0)
            return false;
        fix->Record().position.longitude = kLongitude;
        fix->Record().position.latitude = kLatitude;
        fix->Unlock();
        m_provider->OnDataArrived(0x02000003, 0);
        m_provider->ZoomToRect(town::kWest, kEast, kNorth, town::kSouth, false, false);
        return m_provider->MapDraw() != nullptr;
    }

    // The waypoints at random screen points within kSpread of the tap, taken back to degrees
    // through the frame's own projection.
    bool WriteStore()
    {
        MapDrawInterface* draw = m_provider->MapDraw();
        std::filesystem::create_directories(m_root + "/HDD/USR");
        std::filesystem::create_directories(m_root + "/HDD/Tracks");
        cvnHost::SetDeviceRoot(m_root);
        // The store's start-up trace is not the benchmark's.
        cvnHost::SetDebugSink([](std::u16string_view) {});
        UgdsSetWriteBackTiming({5, 3600 * 1000});
        UgdsInitParams_t params;
        params.binFile = u"\\HDD\\USR\\UGDS.BIN";
        params.activeTrackFile = u"\\HDD\\Tracks\\Corvana_ActiveTrack.dat";
        params.maxWaypoints = 2 * kWaypoints;
        params.trackSlots = 10;
        params.mountedStorages = 1;
        if (m_store.Create() != 1 || m_store.Init(params) != 1)
            return false;
        m_storeOpen = true;
        UGDS& engine = *m_store.Engine();
        std::mt19937 random(5);
        std::uniform_int_distribution<int> dx(-kSpread, kSpread), dy(-kSpread, kSpread);
        std::vector<PointRecord> records(kWaypoints);
        UgdsStorePoint_t p;
        for (int i = 0; i < kWaypoints; ++i) {
            double at[2] = {};
            draw->ScreenToGeo(at, kTapX + dx(random), kTapY + dy(random));
            PointRecord& r = records[static_cast<size_t>(i)];
            r.cp.lon = UgdsApi::LonToStoreUnits(p, at[0]);
            r.cp.lat = UgdsApi::LatToStoreUnits(p, at[1]);
            r.cp.id = UGDS_MakeId(0, UGDS_Object_e::Waypoint);
            r.cp.symbol = kWaypointSymbol;
            const std::string name = "W" + std::to_string(i);
            for (size_t k = 0; k < name.size(); ++k)
                r.cp.name[k] = static_cast<char16_t>(name[k]);
        }
        engine.StartSession();
        const int indexed = Point_IndexCPEverywhere(engine, records.data(), kWaypoints);
        engine.EndSession();
        if (indexed != kWaypoints)
            return false;
        // The index wrote each new id into its record.
        for (const PointRecord& r : records)
            m_ids.push_back(r.cp.id);
        return true;
    }

    std::string m_root;
    town::Scene m_scene = town::MakeScene(35);
    std::unique_ptr<town::TownMapView> m_map;
    MapRendererResources m_renderer;
    std::unique_ptr<ResourceManager> m_resources;
    std::unique_ptr<CvnMapViewProvider> m_provider;
    UgdsApi m_store;
    bool m_storeOpen = false;
    std::vector<uint32_t> m_ids;
    UnitFormatter m_formatter;
    std::unique_ptr<ProviderQuickInfoView> m_view;
    std::unique_ptr<UgdsQuickInfoStore> m_quickStore;
    std::unique_ptr<cvnMapQuickInfo> m_info;
    bool m_ready = false;
};

Tap& TheTap()
{
    static Tap tap;
    return tap;
}

Tap* ReadyTap(benchmark::State& state)
{
    Tap& tap = TheTap();
    if (!tap.Ready()) {
        state.SkipWithError("the town, its skin or the store did not load, or the tap missed the waypoints");
        return nullptr;
    }
    return &tap;
}

// The pick and the list the map screen asks for after it, as one tap.
void BM_TapWithNearestList(benchmark::State& state)
{
    Tap* tap = ReadyTap(state);
    if (tap == nullptr)
        return;
    cvnMapQuickInfo& info = tap->Info();
    for (auto _ : state) {
        info.PickAt({kTapX, kTapY});
        benchmark::DoNotOptimize(info.GetNearestObjects(kListFilter)->size());
    }
}

void BM_PickOnly(benchmark::State& state)
{
    Tap* tap = ReadyTap(state);
    if (tap == nullptr)
        return;
    cvnMapQuickInfo& info = tap->Info();
    for (auto _ : state) {
        info.PickAt({kTapX, kTapY});
        benchmark::DoNotOptimize(info.GetObjectId());
    }
}

void BM_ProviderFindObjectsNear(benchmark::State& state)
{
    Tap* tap = ReadyTap(state);
    if (tap == nullptr)
        return;
    CvnMapViewProvider& provider = tap->Provider();
    const int tolerance = tap->Tolerance();
    std::vector<uint32_t> ids;
    for (auto _ : state) {
        ids.clear();
        provider.FindObjectsNear(kTapX, kTapY, tolerance, ids);
        benchmark::DoNotOptimize(ids.data());
    }
}

BENCHMARK(BM_TapWithNearestList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PickOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProviderFindObjectsNear)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(
        argc, argv,
        {{"1,000 highlighted under the tap, pick and list / the provider's FindObjectsNear", "BM_TapWithNearestList",
          "BM_ProviderFindObjectsNear"},
         {"1,000 highlighted under the tap, pick alone / the provider's FindObjectsNear", "BM_PickOnly",
          "BM_ProviderFindObjectsNear"}});
}
