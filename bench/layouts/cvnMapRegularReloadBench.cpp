// The regular map's tree ("MapRegularScreen240x320") built through the layouts library loaded
// by the registry and unloaded again, as the map screen does at every vehicle-mode or style
// change: once with the pixmap cache emptied before each cycle, so that every picture is read
// and decoded again, once with the pictures in the cache from the cycle before. Prints
// milliseconds per cycle and the ratio.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPixmapCache>
#include <QWidget>

#include <cstdio>

#include "cvnILayoutFactory.h"
#include "cvnLayoutBenchLibrary.h"
#include "cvnWidgetBenchMain.h"

namespace {

// The layouts library and the shown screen the map screen builds into, with the stand-in
// pictures when the build has them.
struct Host : LayoutBenchLibrary {
    Host()
    {
        layout = registry.FindLayout("MapRegularScreen240x320");
        target.resize(240, 320);
        target.show();
        QCoreApplication::processEvents();
    }

    // setupUi, then the unload: the proxy goes with every widget below it.
    void Cycle()
    {
        layout->Create(0, &target);
        delete target.findChild<QWidget*>(QStringLiteral("MapRegularScreen240x320_proxy"),
            Qt::FindDirectChildrenOnly);
    }

    cvnILayoutFactory* layout = nullptr;
    QWidget target;
};

void BM_ReloadColdPixmapCache(benchmark::State& state)
{
    Host host;
    if (!host.layout) {
        state.SkipWithError("layout not registered");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QPixmapCache::clear();
        state.ResumeTiming();
        host.Cycle();
    }
    state.counters["pictures"] = host.pictures ? 1 : 0;
}

void BM_ReloadWarmPixmapCache(benchmark::State& state)
{
    Host host;
    if (!host.layout) {
        state.SkipWithError("layout not registered");
        return;
    }
    host.Cycle();
    for (auto _ : state)
        host.Cycle();
    state.counters["pictures"] = host.pictures ? 1 : 0;
}

BENCHMARK(BM_ReloadColdPixmapCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadWarmPixmapCache)->Unit(benchmark::kMillisecond);

class RatioReporter : public TimingReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double cold = Microseconds("BM_ReloadColdPixmapCache");
        const double warm = Microseconds("BM_ReloadWarmPixmapCache");
        if (cold < 0 || warm < 0)
            return;
        std::printf("\nMapRegularScreen240x320 setupUi and unload: cold pixmap cache %.3f ms, warm %.3f ms, "
                    "ratio %.2f\n",
            cold / 1000.0, warm / 1000.0, cold / warm);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks<RatioReporter>(argc, argv);
}
