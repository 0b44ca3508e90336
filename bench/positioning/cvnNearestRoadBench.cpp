// The nearest-road search when no road lies within 400 km: 1600 radius steps of four strip
// searches each, over an in-memory road network whose only roads (a street grid) lie about
// 500 km away. The time per search is printed as a share of the 1000 ms fix period.
#include "EpochShare.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "CCountingEnginePool.h"
#include "CSegmentList.h"
#include "cvnRoadNetworkFixture.h"
#include "cvnRoadQueries.h"

namespace {

void BM_NearestRoadNothingWithin400Km(benchmark::State& state)
{
    // Segment lists come from the engine pool: without one every box query fails at once.
    cvnMapTesting::CCountingEnginePool::Install();
    cvnPositioningTesting::cvnRoadNetworkFixture net;
    const int32_t side = static_cast<int32_t>(state.range(0));
    // Map units are about 1.1 m: the grid starts 450000 units east of the point.
    for (int32_t r = 0; r < side; ++r) {
        std::vector<GeoMapPoint> row, column;
        for (int32_t c = 0; c < side; ++c) {
            row.push_back({450000 + c * 100, r * 100});
            column.push_back({450000 + r * 100, c * 100});
        }
        net.AddRoad(row);
        net.AddRoad(column);
    }
    cvnNearestRoadSearch_t search;
    cvnNearestRoadSearchInit(search, &net.Client(), nullptr);
    cvnMicroDegPoint point{0, 0};
    std::vector<cvnNearestRoad_t> found;
    int64_t distance = 0;
    int result = 0;
    for (auto _ : state) {
        result = cvnFindNearestRoad(search, point, found, &distance);
        benchmark::DoNotOptimize(result);
    }
    if (result != kCvnNoRoadFound)
        state.SkipWithError("a road was found");
    state.counters["segments"] = static_cast<double>(2 * side * (side - 1));
}
BENCHMARK(BM_NearestRoadNothingWithin400Km)->Arg(2)->Arg(23)->Arg(71)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnBenchPositioning::RunWithEpochShare(argc, argv);
}
