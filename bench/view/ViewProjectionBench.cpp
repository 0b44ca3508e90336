// Throughput of the view projection over 10^6 points per iteration.
#include <benchmark/benchmark.h>

#include <numbers>
#include <random>
#include <vector>

#include "CProjection.h"

namespace {

constexpr std::size_t kPoints = 1000000;
const IntRect kView{0, 0, 240, 320};

// A geographic view of 10 E 50 at 3000 pixels per degree, north up or turned by 30 degrees,
// over a grid of 1e-5 degrees covering one degree around the centre.
CProjection MakeView(bool rotated)
{
    CProjection p;
    p.SetupFromScale({120, 160}, {10.0, 50.0}, 3000.0, CProjection::kPixelsPerUnit);
    if (rotated)
        p.RotateAbout({120.0, 160.0}, 30.0 * std::numbers::pi / 180.0);
    p.SetBounds(kView);
    p.SetGrid({1e-5, 1e-5, 0.0, 0.0}, {9.5, 10.5, 49.5, 50.5});
    p.SetFastPathEnabled(1);
    return p;
}

std::vector<MapPoint> MapPoints()
{
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> x(9.9, 10.1), y(49.9, 50.1);
    std::vector<MapPoint> v(kPoints);
    for (MapPoint& p : v)
        p = {x(rng), y(rng)};
    return v;
}

std::vector<ScreenPoint> ScreenPoints()
{
    std::mt19937 rng(2);
    std::uniform_int_distribution<int32_t> x(-100, 340), y(-100, 420);
    std::vector<ScreenPoint> v(kPoints);
    for (ScreenPoint& p : v)
        p = {x(rng), y(rng)};
    return v;
}

std::vector<GridPoint> GridPoints()
{
    std::mt19937 rng(3);
    std::uniform_int_distribution<int32_t> x(990000, 1010000), y(4990000, 5010000);
    std::vector<GridPoint> v(kPoints);
    for (GridPoint& p : v)
        p = {x(rng), y(rng)};
    return v;
}

void BM_MapToScreen(benchmark::State& state)
{
    const CProjection p = MakeView(state.range(0) != 0);
    const std::vector<MapPoint> in = MapPoints();
    std::vector<ScreenPoint> out(kPoints);
    for (auto _ : state) {
        p.MapToScreenPoints(in.data(), in.size(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPoints);
}

void BM_ScreenToMap(benchmark::State& state)
{
    const CProjection p = MakeView(state.range(0) != 0);
    const std::vector<ScreenPoint> in = ScreenPoints();
    std::vector<MapPoint> out(kPoints);
    for (auto _ : state) {
        p.ScreenToMapPoints(in.data(), in.size(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPoints);
}

// range(1): 1 the fixed-point path, 0 the exact double grid path.
void BM_GridToScreen(benchmark::State& state)
{
    CProjection p = MakeView(state.range(0) != 0);
    p.SetFastPathEnabled(static_cast<int>(state.range(1)));
    if (state.range(1) != 0 && !p.IsFastPathUsable()) {
        state.SkipWithError("fixed-point path not usable");
        return;
    }
    const std::vector<GridPoint> in = GridPoints();
    std::vector<ScreenPoint> out(kPoints);
    for (auto _ : state) {
        p.GridToScreenPoints(in.data(), in.size(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPoints);
}

BENCHMARK(BM_MapToScreen)->ArgName("rotated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenToMap)->ArgName("rotated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridToScreen)
    ->ArgNames({"rotated", "fixed"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
