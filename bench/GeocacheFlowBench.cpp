// The geocache flow over the layouts library, the stand-in pictures and the in-memory geocaches:
// Back on the filters screen (the search applied, the list made again and shown) until the
// first row is painted, for 1 000 and 10 000 geocaches, against opening the list from the
// browser's start until the same paint. Prints the ratios. Not run by the tests.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"
#include "cvnScreenBenchStage.h"

#include "CvnVirtualList.h"
#include "FakeGeocaches.h"
#include "GcFlowMngr.h"
#include "GeoCacheListScreen.h"
#include "UiHelpers.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace {

struct Stage : cvnBenchScreens::ScreenStage {
    Stage() : ScreenStage("cvnGeocacheFlowBench", {.productConfig = true, .unitFormatter = true}) {}
};

Stage* g_stage = nullptr;
Stage& TheStage() { return *g_stage; }

// A flow over n geocaches made on demand.
struct Flow {
    explicit Flow(int n)
    {
        manager = QSharedPointer<GeocacheTesting::FakeGeocachesDataManager>::create(&position);
        manager->list = QSharedPointer<GeocacheTesting::FakeGeocacheList>::create(
            n, GeocacheTesting::FakeGeocacheList::Maker(), &position);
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
    ~Flow()
    {
        delete flow.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The first row of the list shown, painted; false when no list is shown.
    bool PaintFirstRow()
    {
        QCoreApplication::sendPostedEvents();
        auto* screen = qobject_cast<GeoCacheListScreen*>(flow->CurrentSubScreen());
        auto* view = screen != nullptr ? screen->findChild<CvnVirtualList*>(QStringLiteral("listGeoCaches")) : nullptr;
        if (view == nullptr || view->model() == nullptr)
            return false;
        view->viewport()->grab(view->visualRect(view->model()->index(0, 0)));
        return true;
    }
    void Settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    GeocacheTesting::FakePositionSource position;
    QSharedPointer<GeocacheTesting::FakeGeocachesDataManager> manager;
    QPointer<GcFlowMngr> flow;
};

void BackOnFilters(benchmark::State& state, int n)
{
    if (!TheStage().Ready()) {
        state.SkipWithError("no layout host");
        return;
    }
    Flow f(n);
    f.flow->Start();
    f.Settle();
    for (auto _ : state) {
        state.PauseTiming();
        InvokeBySignature(f.flow, "1OnSortAndSearchClicked()");
        f.Settle();
        state.ResumeTiming();
        InvokeBySignature(f.flow, "1OnFiltersBackClicked()");
        if (!f.PaintFirstRow()) {
            state.SkipWithError("no list after Back on the filters");
            return;
        }
        state.PauseTiming();
        f.Settle();
        state.ResumeTiming();
    }
}

void OpenList(benchmark::State& state, int n)
{
    if (!TheStage().Ready()) {
        state.SkipWithError("no layout host");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Flow>(n);
        state.ResumeTiming();
        f->flow->Start();
        if (!f->PaintFirstRow()) {
            state.SkipWithError("no list");
            return;
        }
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}

// Zero-padded, so that no name begins another (the ratios match by the start).
BENCHMARK_CAPTURE(BackOnFilters, n01000, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OpenList, n01000, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BackOnFilters, n10000, 10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OpenList, n10000, 10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnBenchScreens::RunOnStage(
        argc, argv, g_stage,
        {{"1000 geocaches: Back on the filters / opening the list", "BackOnFilters/n01000", "OpenList/n01000"},
         {"10000 geocaches: Back on the filters / opening the list", "BackOnFilters/n10000", "OpenList/n10000"}});
}
