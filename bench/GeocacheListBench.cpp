// The geocache list over the layouts library, the stand-in pictures and the in-memory geocaches.
// One visible page painted (the list in the middle of 100, 1 000 and 10 000 geocaches, rows
// filled on demand) with the list keeping its 16 most recently used geocache objects, against
// a list that makes a new object for every row it is asked for; and one position notice
// (PointInfoChanged) with the repaint it asks for. Prints the cache ratios. Not run by the tests.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"
#include "cvnScreenBenchStage.h"

#include "AppScreen.h"
#include "CorvanaControls.h"
#include "CvnVirtualList.h"
#include "FakeGeocaches.h"
#include "GeoCacheListScreen.h"
#include "ProductConfig.h"
#include "UiHelpers.h"
#include "UnitFormatter.h"
#include "cvnHost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QResource>
#include <QScrollBar>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A device root of its own, the stand-in pictures and the host with the layouts library.
struct Stage : cvnBenchScreens::ScreenStage {
    Stage() : ScreenStage("cvnGeocacheListBench", {.productConfig = true, .unitFormatter = true}) {}
};

Stage* g_stage = nullptr;
Stage& TheStage() { return *g_stage; }

// The list screen over n geocaches, scrolled to the middle.
struct GeocacheList {
    GeocacheList(int n, int cacheSize)
    {
        manager = QSharedPointer<GeocacheTesting::FakeGeocachesDataManager>::create(&position);
        list = QSharedPointer<GeocacheTesting::FakeGeocacheList>::create(n, GeocacheTesting::FakeGeocacheList::Maker(),
                                                                          &position, cacheSize);
        manager->list = list;
        search = QSharedPointer<GeocacheTesting::FakeGeocachesSSManager>::create();
        screen = std::make_unique<GeoCacheListScreen>(manager, search, list, &listPosition, nullptr, TheStage().host);
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        QCoreApplication::processEvents();
        view = screen->findChild<CvnVirtualList*>(QStringLiteral("listGeoCaches"));
        if (view != nullptr)
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    }
    void Paint() { view->viewport()->grab(); }

    GeocacheTesting::FakePositionSource position;
    QSharedPointer<GeocacheTesting::FakeGeocachesDataManager> manager;
    QSharedPointer<GeocacheTesting::FakeGeocacheList> list;
    QSharedPointer<GeocacheTesting::FakeGeocachesSSManager> search;
    int listPosition = 0;
    std::unique_ptr<GeoCacheListScreen> screen;
    CvnVirtualList* view = nullptr;
};

void PaintPage(benchmark::State& state, int n, int cacheSize)
{
    if (!TheStage().Ready()) {
        state.SkipWithError("no layout host");
        return;
    }
    GeocacheList rows(n, cacheSize);
    if (rows.view == nullptr) {
        state.SkipWithError("no list");
        return;
    }
    rows.Paint();
    const int before = rows.list->created;
    for (auto _ : state)
        rows.Paint();
    state.counters["objects"] =
        benchmark::Counter(double(rows.list->created - before), benchmark::Counter::kAvgIterations);
}

constexpr int kCache = GeocacheTesting::FakeGeocacheList::kStoreCacheSize;

// The user moves on: every visible row's position is worked out again and painted.
void BM_PointInfoChangedRepaint(benchmark::State& state)
{
    if (!TheStage().Ready()) {
        state.SkipWithError("no layout host");
        return;
    }
    GeocacheList rows(1000, GeocacheTesting::FakeGeocacheList::kStoreCacheSize);
    if (rows.view == nullptr) {
        state.SkipWithError("no list");
        return;
    }
    rows.Paint();
    bool north = false;
    for (auto _ : state) {
        north = !north;
        rows.manager->MoveTo(north ? 47.001 : 47.0, 8.0);
        rows.Paint();
    }
    state.counters["relations"] = benchmark::Counter(double(rows.position.relations), benchmark::Counter::kAvgIterations);
}

// Zero-padded, so that no name begins another (the ratios match by the start).
BENCHMARK_CAPTURE(PaintPage, cached_00100, 100, kCache)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PaintPage, uncached_00100, 100, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PaintPage, cached_01000, 1000, kCache)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PaintPage, uncached_01000, 1000, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PaintPage, cached_10000, 10000, kCache)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PaintPage, uncached_10000, 10000, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointInfoChangedRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnBenchScreens::RunOnStage(
        argc, argv, g_stage,
        {{"100 geocaches: page with 16-object cache / without", "PaintPage/cached_00100", "PaintPage/uncached_00100"},
         {"1000 geocaches: page with 16-object cache / without", "PaintPage/cached_01000", "PaintPage/uncached_01000"},
         {"10000 geocaches: page with 16-object cache / without", "PaintPage/cached_10000",
          "PaintPage/uncached_10000"}});
}
