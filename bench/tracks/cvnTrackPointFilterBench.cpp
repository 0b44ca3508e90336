// The track point filter thinning a recorded track of 100,000 points (a walk that wanders, with
// GPS jitter) down to its turns, 5 degrees and 3 metres, against Boost.Geometry's simplify
// (Douglas-Peucker) of the same points to a 3-metre tolerance. Both are the way a track is
// thinned to what a screen can show; the counters give the points each keeps. Prints the ratio.
// Not run by the tests.
#include "CTrackPointFilter.h"

#include "cvnBenchRatios.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostLine = bg::model::linestring<BoostPoint>;

constexpr int kPoints = 100000;
constexpr int kAngle = 5;
constexpr float kMinimumMetres = 3.0f;
constexpr double kUnitsPerMetre = 53.6;

// Store units near 47° N: a point a second at walking pace, heading drifting, jitter of a metre.
const std::vector<CTrackPointFilter::Point>& Track()
{
    static const std::vector<CTrackPointFilter::Point> points = [] {
        std::mt19937 random(111);
        std::normal_distribution<double> turn(0.0, 0.08);
        std::normal_distribution<double> jitter(0.0, kUnitsPerMetre);
        std::vector<CTrackPointFilter::Point> track;
        track.reserve(kPoints);
        double x = 8.5 * 11930464.7, y = 47.3 * 11930464.7, heading = 0.3;
        for (int i = 0; i < kPoints; ++i) {
            heading += turn(random);
            x += std::cos(heading) * 1.4 * kUnitsPerMetre / 0.68;
            y += std::sin(heading) * 1.4 * kUnitsPerMetre;
            track.push_back({static_cast<uint32_t>(x + jitter(random)), static_cast<uint32_t>(y + jitter(random))});
        }
        return track;
    }();
    return points;
}

void BM_TrackPointFilter(benchmark::State& state)
{
    const auto& track = Track();
    int64_t kept = 0;
    for (auto _ : state) {
        CTrackPointFilter filter;
        filter.Init(kAngle, kMinimumMetres);
        filter.Start(track.front(), 0);
        kept = 1;
        for (int i = 1; i < kPoints; ++i) {
            CTrackPointFilter::Point p = track[i];
            if (filter.Filter(p))
                ++kept;
        }
        benchmark::DoNotOptimize(kept);
    }
    state.counters["kept"] = static_cast<double>(kept);
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// The peer gets its points in metres, as a plain planar line; the copy is outside the timing.
void BM_BoostSimplify(benchmark::State& state)
{
    const auto& track = Track();
    BoostLine line;
    line.reserve(track.size());
    for (const auto& p : track)
        line.push_back(BoostPoint(p.x * 0.68 / kUnitsPerMetre, p.y / kUnitsPerMetre));
    BoostLine simplified;
    for (auto _ : state) {
        simplified.clear();
        bg::simplify(line, simplified, static_cast<double>(kMinimumMetres));
        benchmark::DoNotOptimize(simplified.data());
    }
    state.counters["kept"] = static_cast<double>(simplified.size());
    state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(BM_TrackPointFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostSimplify)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"track thinning: filter / Boost.Geometry simplify", "BM_TrackPointFilter",
                                        "BM_BoostSimplify"}});
}
