// What the map view provider adds to a frame: Render at 240 x 320 over the town map (the centre
// on the last position, the zoom steps, the draw callback, the picture made for the control)
// against the renderer's Draw of the same frame alone, and a million of the draw callback's
// answers to the renderer against that frame. Prints the ratios: Render / Draw less 1 is the
// provider's share of a frame. The frame is the whole town in the demo device's day skin, as
// the program draws it: areas, roads, lines and icons over the skin's background, the skin
// loaded by the resource manager and handed over by the provider itself.
#include "cvnMapViewBenchTown.h"

#include "cvnBenchRatios.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using cvnBenchTown::Town;

Town& TheTown()
{
    static Town town("cvnMapViewBench");
    return town;
}

void BM_ProviderRender(benchmark::State& state)
{
    CvnMapViewProvider* provider = TheTown().Provider();
    if (provider == nullptr) {
        state.SkipWithError("the town or its skin did not load");
        return;
    }
    const QRect area(0, 0, 240, 320);
    for (auto _ : state) {
        provider->UpdateScreen();
        benchmark::DoNotOptimize(provider->Render(area));
    }
}

void BM_RendererDraw(benchmark::State& state)
{
    CvnMapViewProvider* provider = TheTown().Provider();
    if (provider == nullptr) {
        state.SkipWithError("the town or its skin did not load");
        return;
    }
    MapDrawInterface& draw = *provider->MapDraw();
    for (auto _ : state) {
        draw.Invalidate(1);
        EnginePoint offset;
        benchmark::DoNotOptimize(draw.Draw(&offset, 1));
    }
}

void BM_AcceptStepMillion(benchmark::State& state)
{
    cvnMapDrawCallback callback;
    const uint8_t status[4] = {0, 0, 0, 0};
    const int32_t pan[2] = {0, 0};
    callback.OnFrame(0, 0, status, pan);
    for (auto _ : state) {
        int32_t accepted = 0;
        for (int i = 0; i < 1000000; ++i)
            accepted += callback.AcceptStep(i % 20, DrawStepHook::kStepValue);
        benchmark::DoNotOptimize(accepted);
    }
}

BENCHMARK(BM_ProviderRender)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RendererDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AcceptStepMillion)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(
        argc, argv,
        {{"frame at 240 x 320, provider's Render / renderer's Draw", "BM_ProviderRender", "BM_RendererDraw"},
         {"10^6 draw-callback answers / one frame's Draw", "BM_AcceptStepMillion", "BM_RendererDraw"}});
}
