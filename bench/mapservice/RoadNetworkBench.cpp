// The road network's two map-matching queries on the shared fixture network (72 x 72 street
// grid, 10224 segments), one query per iteration at random positions, against Boost.Geometry's
// rtree box and nearest queries over the same segments. The fixture's geometry reader scans
// the features, so the ratio measures the road network over that reader, not the map database.
#include <benchmark/benchmark.h>

#include "CFixtureSegmentGeometry.h"
#include "CRoadNetwork.h"
#include "CRoutingLayers.h"
#include "CSegmentList.h"
#include "cvnBenchRatios.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using Point = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using Segment = bg::model::segment<Point>;

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

constexpr uint32_t kSide = 72;
constexpr int32_t kSpacing = 100;
constexpr int32_t kHalfBox = 100;        // map units around the position: a 220 m square
constexpr double kRadius = 0.05;         // kilometres

struct Fixture {
    Fixture()
    {
        CFixtureSegmentGeometry::MakeGrid(network, kSide, kSide, kSpacing);
        if (!CFixtureSegmentGeometry::MakeConfig(config))
            std::abort();
        CRoutingConfig::SetCurrent(&config);
        CRoutingSummary::Refresh();
        for (const auto& f : network.Features()) {
            for (uint32_t e = 0; e + 1 < f.points.size(); ++e)
                segments.emplace_back(Point(f.points[e].x, f.points[e].y), Point(f.points[e + 1].x, f.points[e + 1].y));
        }
        tree = bgi::rtree<Segment, bgi::rstar<16>>(segments.begin(), segments.end());
        std::mt19937 random(26);
        std::uniform_real_distribution<double> at(0.0, (kSide - 1) * kSpacing);
        for (int i = 0; i < 1024; ++i)
            positions.push_back({at(random), at(random)});
    }
    CFixtureRoadNetwork network;
    CRoutingConfig config;
    std::vector<Segment> segments;
    bgi::rtree<Segment, bgi::rstar<16>> tree;
    std::vector<std::pair<double, double>> positions;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_CollectSegmentsInBox(benchmark::State& state)
{
    Fixture& f = Shared();
    CFixtureSegmentGeometry geometry(f.network);
    CRoadNetwork network(geometry);
    CFixedSegmentList list;
    ISegmentList* holder = &list;
    size_t i = 0;
    for (auto _ : state) {
        const auto [x, y] = f.positions[i++ % f.positions.size()];
        const CMapBox box{int32_t(x) - kHalfBox, int32_t(y) - kHalfBox, int32_t(x) + kHalfBox, int32_t(y) + kHalfBox};
        list.Clear();
        benchmark::DoNotOptimize(network.CollectSegmentsInBox(box, 0, CRoadNetwork::kDetailedOnly, 0, &holder));
    }
}

void BM_RtreeBox(benchmark::State& state)
{
    Fixture& f = Shared();
    std::vector<Segment> found;
    size_t i = 0;
    for (auto _ : state) {
        const auto [x, y] = f.positions[i++ % f.positions.size()];
        found.clear();
        f.tree.query(bgi::intersects(Box(Point(int32_t(x) - kHalfBox, int32_t(y) - kHalfBox),
                                         Point(int32_t(x) + kHalfBox, int32_t(y) + kHalfBox))),
                     std::back_inserter(found));
        benchmark::DoNotOptimize(found.data());
    }
}

void BM_FindNearestSegments(benchmark::State& state)
{
    Fixture& f = Shared();
    CFixtureSegmentGeometry geometry(f.network);
    CRoadNetwork network(geometry);
    CNearSegmentResult result;
    size_t i = 0;
    for (auto _ : state) {
        const auto [x, y] = f.positions[i++ % f.positions.size()];
        benchmark::DoNotOptimize(network.FindNearestSegments(x * CFixtureSegmentGeometry::kDegreesPerUnit,
                                                             y * CFixtureSegmentGeometry::kDegreesPerUnit, kRadius, 0,
                                                             CRoadNetwork::kDetailedOnly, 0, result));
    }
}

void BM_RtreeNearest(benchmark::State& state)
{
    Fixture& f = Shared();
    std::vector<Segment> found;
    size_t i = 0;
    for (auto _ : state) {
        const auto [x, y] = f.positions[i++ % f.positions.size()];
        found.clear();
        f.tree.query(bgi::nearest(Point(x, y), 10), std::back_inserter(found));
        benchmark::DoNotOptimize(found.data());
    }
}

}  // namespace

BENCHMARK(BM_CollectSegmentsInBox);
BENCHMARK(BM_RtreeBox);
BENCHMARK(BM_FindNearestSegments);
BENCHMARK(BM_RtreeNearest);

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"CollectSegmentsInBox / rtree box", "BM_CollectSegmentsInBox", "BM_RtreeBox"},
                                       {"FindNearestSegments / rtree nearest", "BM_FindNearestSegments",
                                        "BM_RtreeNearest"}});
}
