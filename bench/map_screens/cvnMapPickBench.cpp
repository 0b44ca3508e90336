// Taps on the map flow's pan screen over the town map: 200 picks, each with the pop-up of what
// was picked and its removal, against the pick result's PickAt alone at the same points. Reports
// the mean and the 95th percentile of each and their ratios as counters. Not run by the tests.
//
// The benchmark builds its scene and takes it down again, so that it leaves the host as the
// other benchmarks of the program expect it. The map engine opens the town once a process and
// the regular screen's benchmarks hold it until the program ends: run this one alone
// (--benchmark_filter=Pick).

// The map engine's headers name members "slots": before any Qt header defines the word.
#include "TownViewSupport.h"

#include "PlainTown.h"

#include "AppScreen.h"
#include "CSunMoonProvider.h"
#include "CompassDataProvider.h"
#include "CorvanaControls.h"
#include "CvnMapViewProvider.h"
#include "MapBenchHost.h"
#include "MapExtraProvider.h"
#include "MapFlowMngr.h"
#include "MapPointScreens.h"
#include "ProductConfig.h"
#include "UiHelpers.h"
#include "VehicleInfoProvider.h"
#include "cvnHost.h"
#include "cvnMapQuickInfo.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace townviewtest;

constexpr int kPicks = 200;
constexpr int kWarmUp = 20;

struct Timing {
    double mean = 0;
    double p95 = 0;
};

// Microseconds per run of the step over kPicks points, after a warm-up.
Timing Measure(const std::function<void(int)>& step)
{
    for (int i = 0; i < kWarmUp; ++i)
        step(i);
    std::vector<double> samples;
    samples.reserve(kPicks);
    for (int i = 0; i < kPicks; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step(i);
        samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    Timing timing;
    for (double sample : samples)
        timing.mean += sample;
    timing.mean /= static_cast<double>(samples.size());
    std::sort(samples.begin(), samples.end());
    timing.p95 = samples[(samples.size() * 95 + 99) / 100 - 1];
    return timing;
}

// A ring of tap points over the map area below the title bar.
QPoint TapPoint(int i)
{
    return QPoint(30 + (i * 37) % 180, 60 + (i * 53) % 220);
}

// The host (the program's when one is up, else one of its own), the town's map view and the
// map flow over it with its pan screen shown; the flow's own providers are left out.
struct PickScene {
    PickScene()
    {
        ProductConfig::GetModelKind();
        CorvanaControls::SetKeypadNavigation(false);
        RegisterSignatureArgumentTypes();
        if (AppLayout::Existing() == nullptr && !own.Open("cvnMapPickBench"))
            return;
        townView = std::make_unique<town::TownMapView>(scene, cvnHost::DeviceRoot(), false);
        if (!townView->IsOpen())
            return;
        provider = std::make_unique<CvnMapViewProvider>(QRect(0, 0, 240, 320), QuietTownServices(*townView));
        if (provider->MapDraw() == nullptr)
            return;
        plain.Dress(*provider->MapDraw(), scene);

        MapFlowServices services;
        services.mapView = [this] { return provider.get(); };
        services.compass = [] { return nullptr; };
        services.sunMoon = [] { return nullptr; };
        services.extras = [] { return nullptr; };
        services.vehicleInfo = [] { return nullptr; };
        flow = new MapFlowMngr(std::move(services));
        flow->setGeometry(0, 0, 240, 320);
        flow->show();
        InvokeBySignature(flow, "1OnPanMap()");
        QCoreApplication::processEvents();
        ready = flow->findChild<MapPanScreen*>() != nullptr;
    }
    ~PickScene()
    {
        delete flow;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        provider.reset();
        townView.reset();
        if (own.host != nullptr)
            own.Close();
    }

    mapscreentest::BenchHost own;
    bool ready = false;
    town::Scene scene = town::MakeScene(35);
    std::unique_ptr<town::TownMapView> townView;
    std::unique_ptr<CvnMapViewProvider> provider;
    mapscreentest::PlainTown plain;
    MapFlowMngr* flow = nullptr;
};

void BM_PickOnPanScreen(benchmark::State& state)
{
    PickScene s;
    if (!s.ready) {
        state.SkipWithError("no pan screen over the town (run alone: --benchmark_filter=Pick)");
        return;
    }
    for (auto _ : state) {
        const Timing withPopUp = Measure([&s](int i) {
            InvokeBySignature(s.flow, "1OnPanScreenClick(QPoint)", Q_ARG(QPoint, TapPoint(i)));
            InvokeBySignature(s.flow, "1OnHidePopups()");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        cvnMapQuickInfo* pick = s.flow->PickResult();
        if (pick == nullptr) {
            state.SkipWithError("nothing was picked");
            return;
        }
        const Timing alone = Measure([pick](int i) { pick->PickAt(TapPoint(i)); });
        state.counters["mean_us"] = withPopUp.mean;
        state.counters["p95_us"] = withPopUp.p95;
        state.counters["pickat_mean_us"] = alone.mean;
        state.counters["pickat_p95_us"] = alone.p95;
        if (alone.mean > 0 && alone.p95 > 0) {
            state.counters["ratio_mean"] = withPopUp.mean / alone.mean;
            state.counters["ratio_p95"] = withPopUp.p95 / alone.p95;
        }
    }
}

}  // namespace

BENCHMARK(BM_PickOnPanScreen)->Iterations(1)->Unit(benchmark::kMillisecond);
