// The map flow's two lists over the layouts library and the stand-in pictures: a turn list of
// 500 maneuvers filled row by row, then one step of the next maneuver; and the nearest-objects
// list of 200 objects scrolled a page at a time, each painted row asking the provider for its
// list, against the provider answering the same number of asks alone. Prints the ratio. Not run
// by the tests.
#include "AppScreen.h"
#include "CorvanaControls.h"
#include "MapBenchHost.h"
#include "MapListDoubles.h"
#include "MapScreenTestFlow.h"
#include "NearestObjectsListScreen.h"
#include "TurnListScreen.h"
#include "UiHelpers.h"
#include "cvnWidgetBenchMain.h"

#include <QCoreApplication>
#include <QScrollBar>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace mapscreentest;

constexpr int kManeuvers = 500;
constexpr int kObjects = 200;

// Counts the asks; the list is built once, as the real provider's is after a pick.
class CountingNearest : public ScriptedNearest {
public:
    QList<INearestObject*>* GetNearestObjects(int) override
    {
        ++asks;
        return list.get();
    }
    long long asks = 0;
};

struct Bench {
    Bench()
    {
        CorvanaControls::SetKeypadNavigation(false);
        RegisterSignatureArgumentTypes();
        if (!stage.Open("cvnMapListsBench"))
            return;
        for (int n = 0; n < kManeuvers; ++n)
            vehicle.maneuvers.append({QStringLiteral("Street %1").arg(n), QStringLiteral("%1.0 mi").arg(n),
                                      QStringLiteral("%1 min").arg(n), n % 21 + 1});
        nearest.Pick(kObjects);
        NearestObjectsListScreen::SetRowMaker([]() -> IPOIListItemRow* { return new TestPoiRow; });
        flow = new TestMapFlow(stage.host);
        flow->vehicle = &vehicle;
        flow->nearest = &nearest;
        flow->show();
        QCoreApplication::processEvents();
        ready = stage.host->IsReady();
    }
    ~Bench()
    {
        delete flow;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        NearestObjectsListScreen::SetRowMaker(nullptr);
        stage.Close();
    }

    BenchHost stage;
    bool ready = false;
    RouteVehicle vehicle;
    CountingNearest nearest;
    TestMapFlow* flow = nullptr;
    NearestObjectsListScreen* objects = nullptr;
    long long asksPerFrame = 0;
};

std::unique_ptr<Bench> g_bench;
Bench& TheBench()
{
    if (g_bench == nullptr)
        g_bench = std::make_unique<Bench>();
    return *g_bench;
}

void BM_TurnListFill500ThenOneStep(benchmark::State& state)
{
    Bench& b = TheBench();
    if (!b.ready) {
        state.SkipWithError("no layout host");
        return;
    }
    for (auto _ : state) {
        b.vehicle.index = 0;
        auto* screen = new TurnListScreen(b.flow, b.flow);
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        while (screen->List() != nullptr && screen->List()->count() < kManeuvers)
            screen->repaint();
        b.vehicle.SendIndex(1);
        screen->repaint();
        if (screen->List() == nullptr || screen->List()->count() != kManeuvers - 1)
            state.SkipWithError("the list did not follow the step");
        delete screen;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_NearestListScrollPage(benchmark::State& state)
{
    Bench& b = TheBench();
    if (!b.ready) {
        state.SkipWithError("no layout host");
        return;
    }
    if (b.objects == nullptr) {
        b.objects = new NearestObjectsListScreen(b.flow, b.flow);
        b.objects->setGeometry(0, 0, 240, 320);
        b.objects->show();
        QCoreApplication::processEvents();
    }
    auto* list = b.objects->findChild<CvnVirtualList*>(QStringLiteral("listObjects"));
    if (list == nullptr || b.objects->Model() == nullptr || b.objects->Model()->rowCount() != kObjects) {
        state.SkipWithError("no nearest list");
        return;
    }
    QScrollBar* bar = list->verticalScrollBar();
    const long long asksBefore = b.nearest.asks;
    long long frames = 0;
    for (auto _ : state) {
        list->onScrollPage(bar->value() == bar->maximum() ? -1000 : 1);
        list->viewport()->repaint();
        ++frames;
    }
    b.asksPerFrame = frames > 0 ? (b.nearest.asks - asksBefore) / frames : 0;
}

void BM_NearestProviderAsksAlone(benchmark::State& state)
{
    Bench& b = TheBench();
    if (b.asksPerFrame <= 0) {
        state.SkipWithError("the scroll did not run");
        return;
    }
    for (auto _ : state) {
        for (long long ask = 0; ask < b.asksPerFrame; ++ask)
            benchmark::DoNotOptimize(b.nearest.GetNearestObjects(NearestObjectsListScreen::kAllCategories));
    }
}

BENCHMARK(BM_TurnListFill500ThenOneStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearestListScrollPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearestProviderAsksAlone)->Unit(benchmark::kMicrosecond);

class RatioReporter : public TimingReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double fill = Microseconds("BM_TurnListFill500ThenOneStep");
        const double scroll = Microseconds("BM_NearestListScrollPage");
        const double asks = Microseconds("BM_NearestProviderAsksAlone");
        if (fill > 0)
            std::printf("\nTurn list: %d maneuvers filled and one step %.3f ms, %.3f ms a row\n", kManeuvers,
                        fill / 1000.0, fill / 1000.0 / kManeuvers);
        if (scroll > 0 && asks > 0 && g_bench != nullptr)
            std::printf("Nearest list of %d: a page scrolled and painted %.3f ms (%lld asks of the provider), the "
                        "asks alone %.3f us, ratio %.0f\n",
                        kObjects, scroll / 1000.0, g_bench->asksPerFrame, asks, scroll / asks);
        g_bench.reset();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks<RatioReporter>(argc, argv);
}
