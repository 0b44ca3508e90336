// A screen change as a person makes it, over the layouts library and the stand-in pictures:
// the main menu opened through its flow, the geocache list opened through the geocache flow (200
// in-memory geocaches) and a geocache's details page opened from that list, each until the new
// screen is painted; against the same widget trees built by a plain loop from the layouts
// library (the layout made into a bare widget and painted). The ratio is what the flows, their
// providers and screens add to building and painting the trees. Prints the ratios. Not run by
// the tests.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"
#include "cvnScreenBenchStage.h"

#include "AppScreen.h"
#include "FakeGeocaches.h"
#include "GcFlowMngr.h"
#include "MainMenuFlowMngr.h"
#include "UiHelpers.h"
#include "WidgetsTransition.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace {

constexpr int kGeocaches = 200;

struct Stage : cvnBenchScreens::ScreenStage {
    Stage() : ScreenStage("cvnScreenChangeBench", {.productConfig = true, .unitFormatter = true})
    {
        WidgetsTransitionSettings::SetAnimationsEnabled(false);
    }
};

Stage* g_stage = nullptr;
Stage& TheStage() { return *g_stage; }

void Settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The topmost visible screen of the flow, painted whole; false without one.
bool PaintShown(QWidget* flow, const char* className)
{
    QCoreApplication::sendPostedEvents();
    for (QWidget* child : flow->findChildren<QWidget*>()) {
        if (child->inherits(className) && child->isVisible()) {
            child->grab();
            return true;
        }
    }
    return false;
}

// The geocache flow over the in-memory geocaches, made on demand.
struct GeocacheFlow {
    GeocacheFlow()
    {
        manager = QSharedPointer<GeocacheTesting::FakeGeocachesDataManager>::create(&position);
        manager->list = QSharedPointer<GeocacheTesting::FakeGeocacheList>::create(
            kGeocaches, GeocacheTesting::FakeGeocacheList::Maker(), &position);
        GcFlowServices services;
        services.createDataManager = [this] { return manager.staticCast<Geocaches::IGeocachesDataManager>(); };
        services.createSearch = [] {
            return Geocaches::IGeocachesSSManagerPtr(QSharedPointer<GeocacheTesting::FakeGeocachesSSManager>::create());
        };
        services.systemManager = []() -> QObject* { return nullptr; };
        services.showMap = [](QWidget*) {};
        flow = new GcFlowMngr(TheStage().host, services);
        flow->setGeometry(0, 0, 240, 320);
        flow->show();
    }
    ~GeocacheFlow()
    {
        delete flow.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    GeocacheTesting::FakePositionSource position;
    QSharedPointer<GeocacheTesting::FakeGeocachesDataManager> manager;
    QPointer<GcFlowMngr> flow;
};

void MainMenuThroughItsFlow(benchmark::State& state)
{
    if (!TheStage().Ready()) {
        state.SkipWithError("no layout host");
        return;
    }
    for (auto _ : state) {
        auto* flow = new MainMenuFlowMngr(TheStage().host);
        flow->setGeometry(0, 0, 240, 320);
        flow->show();
        flow->Start();
        if (!PaintShown(flow, "MainMenuScreen")) {
            state.SkipWithError("no main menu shown");
            delete flow;
            return;
        }
        state.PauseTiming();
        delete flow;
        Settle();
        state.ResumeTiming();
    }
}

void GeocacheListThroughItsFlow(benchmark::State& state)
{
    if (!TheStage().Ready()) {
        state.SkipWithError("no layout host");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<GeocacheFlow>();
        state.ResumeTiming();
        f->flow->Start();
        if (!PaintShown(f->flow, "GeoCacheListScreen")) {
            state.SkipWithError("no geocache list shown");
            return;
        }
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}

void GeocacheDetailsThroughItsFlow(benchmark::State& state)
{
    if (!TheStage().Ready()) {
        state.SkipWithError("no layout host");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<GeocacheFlow>();
        f->flow->Start();
        Settle();
        state.ResumeTiming();
        InvokeBySignature(f->flow, "1OnItemSelected(int)", Q_ARG(int, 0));
        if (!PaintShown(f->flow, "GeocacheDetailsScreen")) {
            state.SkipWithError("no details page shown");
            return;
        }
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}

// The peer: the layout's widget tree made into a bare widget by the host, and painted.
void PlainTree(benchmark::State& state, const char* layout)
{
    if (!TheStage().Ready()) {
        state.SkipWithError("no layout host");
        return;
    }
    for (auto _ : state) {
        auto* screen = new QWidget(TheStage().host);
        screen->setGeometry(0, 0, 240, 320);
        if (!TheStage().host->CreateLayout(screen, QByteArray(layout), nullptr)) {
            state.SkipWithError("no such layout");
            delete screen;
            return;
        }
        screen->show();
        screen->grab();
        state.PauseTiming();
        delete screen;
        Settle();
        state.ResumeTiming();
    }
}

BENCHMARK(MainMenuThroughItsFlow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainTree, MainMenu, "MainMenuScreen")->Unit(benchmark::kMillisecond);
BENCHMARK(GeocacheListThroughItsFlow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainTree, GeocacheList, "GeoCacheListScreen")->Unit(benchmark::kMillisecond);
BENCHMARK(GeocacheDetailsThroughItsFlow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainTree, GeocacheDetails, "GeocacheDetailsScreen")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnBenchScreens::RunOnStage(
        argc, argv, g_stage,
        {{"main menu: through its flow / plain tree", "MainMenuThroughItsFlow", "PlainTree/MainMenu"},
         {"geocache list: through its flow / plain tree", "GeocacheListThroughItsFlow", "PlainTree/GeocacheList"},
         {"geocache details: through its flow / plain tree", "GeocacheDetailsThroughItsFlow",
          "PlainTree/GeocacheDetails"}});
}
