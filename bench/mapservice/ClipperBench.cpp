// The map-unit step on 10^6 points, fixed against floating; the line clipper against
// Boost.Geometry's intersection with the same box, for lines and wavy rings of 1k to 16k
// points; and clips on one and four threads at once, each with its own work areas, which all
// pass engine lock 9. Not run by the tests.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "CBlockArena.h"
#include "CLineClipper.h"
#include "CProjection.h"
#include "EngLocks.h"
#include "cvnBenchRatios.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BBox = bg::model::box<BPoint>;
using BLine = bg::model::linestring<BPoint>;
using BPolygon = bg::model::polygon<BPoint>;

constexpr std::size_t kPoints = 1000000;
const IntRect kView{0, 0, 240, 320};

// 10 E 50 N at 3000 pixels per degree over a grid of 1e-5 degrees.
CProjection MakeView()
{
    CProjection p;
    p.SetupFromScale({120, 160}, {10.0, 50.0}, 3000.0, CProjection::kPixelsPerUnit);
    p.SetBounds(kView);
    p.SetGrid({1e-5, 1e-5, 0.0, 0.0}, {9.5, 10.5, 49.5, 50.5});
    p.SetFastPathEnabled(1);
    return p;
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

void BM_MapToViewFixed(benchmark::State& state)
{
    const CProjection p = MakeView();
    const std::vector<GridPoint> in = GridPoints();
    std::vector<ScreenPoint> out(kPoints);
    for (auto _ : state) {
        const FixedGridStep step = p.FastStep();
        for (std::size_t i = 0; i < kPoints; ++i)
            out[i] = step.Evaluate(in[i].x, in[i].y);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MapToViewFixed)->Unit(benchmark::kMillisecond);

void BM_MapToViewFloat(benchmark::State& state)
{
    const CProjection p = MakeView();
    const std::vector<GridPoint> in = GridPoints();
    std::vector<ScreenPoint> out(kPoints);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i)
            out[i] = p.GridToScreen(in[i].x, in[i].y);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MapToViewFloat)->Unit(benchmark::kMillisecond);

// A random walk around the view that leaves and re-enters it often.
std::vector<ScreenPoint> Walk(std::size_t n)
{
    std::mt19937 rng(static_cast<unsigned>(n));
    std::uniform_int_distribution<int32_t> step(-40, 40);
    std::vector<ScreenPoint> v(n);
    ScreenPoint p{120, 160};
    for (ScreenPoint& q : v) {
        p.x = std::clamp(p.x + step(rng), -200, 440);
        p.y = std::clamp(p.y + step(rng), -200, 520);
        q = p;
    }
    return v;
}

// A wavy ring of n points (concave, simple) about the view's corner, large enough that its
// points stay distinct pixels; two of the box's sides cut it.
std::vector<ScreenPoint> Star(std::size_t n)
{
    std::vector<ScreenPoint> v(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double a = 2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
        const double r = 3000.0 + 200.0 * std::sin(37.0 * a);
        v[k] = {static_cast<int32_t>(240 + r * std::cos(a)), static_cast<int32_t>(320 + r * std::sin(a))};
    }
    return v;
}

BBox ViewBox()
{
    return BBox(BPoint(kView.left, kView.top), BPoint(kView.right, kView.bottom));
}

void BM_ClipLine(benchmark::State& state)
{
    const std::vector<ScreenPoint> line = Walk(static_cast<std::size_t>(state.range(0)));
    CLineClipper clipper(true);
    clipper.Init(kView, nullptr);
    for (auto _ : state) {
        CClipShape shape;
        shape.count = static_cast<uint16_t>(line.size());
        shape.points = line.data();
        benchmark::DoNotOptimize(clipper.ClipLine(shape));
    }
}
BENCHMARK(BM_ClipLine)->Arg(1024)->Arg(4096)->Arg(16000);

void BM_BoostClipLine(benchmark::State& state)
{
    BLine line;
    for (const ScreenPoint& p : Walk(static_cast<std::size_t>(state.range(0))))
        line.emplace_back(p.x, p.y);
    const BBox box = ViewBox();
    for (auto _ : state) {
        bg::model::multi_linestring<BLine> out;
        bg::intersection(box, line, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_BoostClipLine)->Arg(1024)->Arg(4096)->Arg(16000);

void BM_ClipArea(benchmark::State& state)
{
    const std::vector<ScreenPoint> ring = Star(static_cast<std::size_t>(state.range(0)));
    CLineClipper clipper(true);
    clipper.Init(kView, nullptr);
    for (auto _ : state) {
        CClipShape shape;
        shape.count = static_cast<uint16_t>(ring.size());
        shape.points = ring.data();
        benchmark::DoNotOptimize(clipper.ClipArea(shape));
    }
}
BENCHMARK(BM_ClipArea)->Arg(1024)->Arg(4096)->Arg(16000);

void BM_BoostClipArea(benchmark::State& state)
{
    BPolygon polygon;
    for (const ScreenPoint& p : Star(static_cast<std::size_t>(state.range(0))))
        polygon.outer().emplace_back(p.x, p.y);
    bg::correct(polygon);
    const BBox box = ViewBox();
    for (auto _ : state) {
        bg::model::multi_polygon<BPolygon> out;
        bg::intersection(box, polygon, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_BoostClipArea)->Arg(1024)->Arg(4096)->Arg(16000);

// Every thread clips its own 4096-point line with its own work areas: lock 9 is what they share.
void BM_ClipLineThreads(benchmark::State& state)
{
    const std::vector<ScreenPoint> line = Walk(4096);
    CLineClipper clipper(true);
    clipper.Init(kView, nullptr);
    for (auto _ : state) {
        CClipShape shape;
        shape.count = static_cast<uint16_t>(line.size());
        shape.points = line.data();
        benchmark::DoNotOptimize(clipper.ClipLine(shape));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClipLineThreads)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    EngLocksInit();
    CBlockArena::SetupEngineArea();
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"fixed / floating map-unit step", "BM_MapToViewFixed", "BM_MapToViewFloat"},
                                       {"lines 1024 / Boost", "BM_ClipLine/1024", "BM_BoostClipLine/1024"},
                                       {"lines 16000 / Boost", "BM_ClipLine/16000", "BM_BoostClipLine/16000"},
                                       {"areas 1024 / Boost", "BM_ClipArea/1024", "BM_BoostClipArea/1024"},
                                       {"areas 16000 / Boost", "BM_ClipArea/16000", "BM_BoostClipArea/16000"},
                                       {"4 threads / 1 thread, time per clip", "BM_ClipLineThreads/real_time/threads:4",
                                        "BM_ClipLineThreads/real_time/threads:1"}});
}
