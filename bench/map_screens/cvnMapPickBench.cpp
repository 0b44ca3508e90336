// Taps on the map flow's pan screen over the town map: 200 picks, each with the pop-up of what
// was picked and its removal, against the pick result's PickAt alone at the same points. Reports
// the mean and the 95th percentile of each and their ratios as counters. Not run by the tests.
//
// The benchmark builds its flow over the program's town and takes it down again, so that it
// leaves the host and the town as the other benchmarks of the program expect them.

// The map engine's headers name members "slots": before any Qt header defines the word.
#include "TownBenchStage.h"

#include "CSunMoonProvider.h"
#include "CompassDataProvider.h"
#include "CorvanaControls.h"
#include "CvnMapViewProvider.h"
#include "MapExtraProvider.h"
#include "MapFlowMngr.h"
#include "MapPointScreens.h"
#include "ProductConfig.h"
#include "StepTiming.h"
#include "UiHelpers.h"
#include "VehicleInfoProvider.h"
#include "cvnMapQuickInfo.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr int kPicks = 200;
constexpr int kWarmUp = 20;

using mapscreenbench::Timing;

// Microseconds per run of the step over kPicks points, after a warm-up.
Timing Measure(const std::function<void(int)>& step)
{
    return mapscreenbench::Measure(kWarmUp, kPicks, step);
}

// A ring of tap points over the map area below the title bar.
QPoint TapPoint(int i)
{
    return QPoint(30 + (i * 37) % 180, 60 + (i * 53) % 220);
}

// The map flow over the program's town with its pan screen shown; the flow's own providers are
// left out.
struct PickScene {
    PickScene()
    {
        ProductConfig::GetModelKind();
        CorvanaControls::SetKeypadNavigation(false);
        RegisterSignatureArgumentTypes();
        CvnMapViewProvider* provider = mapscreenbench::TownBenchStage::Get().Town();
        if (provider == nullptr)
            return;

        MapFlowServices services;
        services.mapView = [provider] { return provider; };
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
    }

    bool ready = false;
    MapFlowMngr* flow = nullptr;
};

void BM_PickOnPanScreen(benchmark::State& state)
{
    PickScene s;
    if (!s.ready) {
        state.SkipWithError("no pan screen over the town");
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
