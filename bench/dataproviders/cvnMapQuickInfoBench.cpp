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
#include "cvnMapViewBenchTown.h"

#include "IMapRenderer.h"
#include "MapDrawInterface.h"
#include "MapUserLayerItems.h"
#include "UnitFormatter.h"
#include "cvnBenchRatios.h"
#include "cvnMapQuickInfo.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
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

// The town below a temporary folder with the demo day skin beside it, a provider over the whole
// town, the user store in the same device root with the waypoints around the tap, every one
// highlighted, and the quick information over the two.
class Tap {
public:
    Tap()
    {
        m_provider = m_town.Provider();
        if (m_provider == nullptr || !WriteStore())
            return;
        SetUserLayerStore(&m_town.Store());
        for (const uint32_t id : m_ids)
            m_provider->AddHighlightedObject(id);
        m_view = std::make_unique<ProviderQuickInfoView>(*m_provider);
        m_quickStore = std::make_unique<UgdsQuickInfoStore>(&m_town.Store());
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
    }

    bool Ready() const { return m_ready; }
    cvnMapQuickInfo& Info() { return *m_info; }
    CvnMapViewProvider& Provider() { return *m_provider; }
    // The tolerance PickAt hands the provider in this view.
    int Tolerance()
    {
        return m_view->IsPerspective() ? 2 * cvnMapQuickInfo::kPickTolerance : cvnMapQuickInfo::kPickTolerance;
    }

private:
    // The waypoints at random screen points within kSpread of the tap, taken back to degrees
    // through the frame's own projection.
    bool WriteStore()
    {
        MapDrawInterface* draw = m_provider->MapDraw();
        if (!m_town.OpenStore(2 * kWaypoints, 10))
            return false;
        std::mt19937 random(5);
        std::uniform_int_distribution<int> dx(-kSpread, kSpread), dy(-kSpread, kSpread);
        std::vector<std::array<double, 2>> at(kWaypoints);
        for (auto& a : at)
            draw->ScreenToGeo(a.data(), kTapX + dx(random), kTapY + dy(random));
        return m_town.IndexWaypoints(at, kWaypointSymbol, &m_ids);
    }

    cvnBenchTown::Town m_town{"cvnMapQuickInfoBench"};
    CvnMapViewProvider* m_provider = nullptr;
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
