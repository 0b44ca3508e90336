// One match step of the map matcher with 50, 500 and 5000 segments in its search box: a grid
// of short streets around the fix, the matcher reset before each fix so that every step
// searches the box, projects onto every segment and evaluates the new roots. The time per step
// is printed as a share of the 1000 ms fix period, with the size of the unbounded nearby list.
#include "EpochShare.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "CCountingEnginePool.h"
#include "cvnMapMatcher.h"
#include "cvnRoadNetworkFixture.h"
#include "cvnRoadQueries.h"

namespace {

void BM_MatchStepSearchBox(benchmark::State& state)
{
    // Segment lists come from the engine pool.
    cvnMapTesting::CCountingEnginePool::Install();
    cvnPositioningTesting::cvnRoadNetworkFixture net;
    // The vehicle mode's box is 75 m either side, about 135 map units; side x side points.
    const int32_t side = static_cast<int32_t>(state.range(0));
    const int32_t origin = 10000;
    const int32_t width = 130;
    for (int32_t r = 0; r < side; ++r) {
        std::vector<GeoMapPoint> row, column;
        for (int32_t c = 0; c < side; ++c) {
            row.push_back({origin + c * width / (side - 1), origin + r * width / (side - 1)});
            column.push_back({origin + r * width / (side - 1), origin + c * width / (side - 1)});
        }
        net.AddRoad(row);
        net.AddRoad(column);
    }
    cvnMMHandle handle = nullptr;
    if (cvnMM_Create(&handle, &net, nullptr) != 0 || handle == nullptr) {
        state.SkipWithError("no matcher");
        return;
    }
    cvnMicroDegPoint centre{0, 0};
    cvnMapPointToMicroDeg(net.Client(), {origin + width / 2, origin + width / 2}, centre);
    cvnMMPosition_t fix{};
    fix.fixKind = 1;
    fix.latitude = static_cast<float>(centre.y / 1e6);
    fix.longitude = static_cast<float>(centre.x / 1e6);
    fix.heading = 90.0f;
    fix.speed = 10.0f;
    fix.hdop = 1.0f;
    cvnMMResult_t result;
    float time = 100.0f;
    for (auto _ : state) {
        state.PauseTiming();
        cvnMM_Reset(&handle);
        fix.time = time;
        time += 1.0f;
        cvnMM_SetPosition(&handle, fix);
        state.ResumeTiming();
        cvnMM_GetResult(&handle, result);
        benchmark::DoNotOptimize(result);
    }
    cvnMMCounters_t counters{};
    cvnMM_GetCounters(&handle, counters);
    state.counters["segments"] = static_cast<double>(2 * side * (side - 1));
    state.counters["nearby"] = static_cast<double>(counters.nearby);
    cvnMM_Destroy(&handle);
}
BENCHMARK(BM_MatchStepSearchBox)->Arg(6)->Arg(16)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnBenchPositioning::RunWithEpochShare(argc, argv);
}
