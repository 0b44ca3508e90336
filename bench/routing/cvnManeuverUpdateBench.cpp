// The maneuver generator's work for one map-matching result (every getter the location data
// processing calls), rebuilt each time by turning round on the matched segment: on a 48 km
// freeway (both walks run to their 48 km bound) and at a junction in the middle of a dense
// named street grid. Prints the time as a share of the 1000 ms fix period, the client
// queries per result and the name cache's hit rate.
#include "EpochShare.h"
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "GeneratorSupport.h"

namespace {

using cvnManeuverTesting::ManeuverFixture;
using cvnManeuverTesting::Matched;

constexpr int32_t kOrigin = 10000;

// Alternates between two points far enough apart that no update counts as a small move.
void RunUpdates(benchmark::State& state, ManeuverFixture& fx, const CRoadSegment& segment, GeoMapPoint a,
                GeoMapPoint b)
{
    cvnMGHolder holder;
    cvnMG_Create(&holder, &fx, nullptr);
    cvnManeuverList list(80);
    cvnManeuver forward(80);
    cvnManeuver backward(80);
    char16_t text[80];
    uint32_t distance = 0;
    bool reversed = false;
    const uint32_t queriesBefore = fx.queries;
    int failures = 0;
    for (auto _ : state) {
        const cvnMMResult_t r = Matched(reversed ? segment.Reversed() : segment, reversed ? b : a, 50, 50);
        reversed = !reversed;
        cvnMG_ProcessMatch(&holder, &r);
        failures += cvnMG_GetManeuverList(&holder, list) != 0;
        cvnMG_GetCurrentManeuver(&holder, forward);
        cvnMG_GetNextManeuver(&holder, backward);
        cvnMG_GetManeuverText(&holder, text);
        benchmark::DoNotOptimize(cvnMG_GetUpcomingSegments(&holder, distance));
        benchmark::DoNotOptimize(cvnMG_IsOnFreeway(&holder));
    }
    if (failures != 0)
        state.SkipWithError("an update failed");
    const double results = static_cast<double>(state.iterations());
    state.counters["queries/result"] = (fx.queries - queriesBefore) / results;
    const cvnRoadNameCache& cache = holder.generator->NameCache();
    // A freeway without junctions asks no name questions: its rate shows as 100.
    state.counters["name hit %"] =
        cache.Questions() == 0 ? 100.0 : 100.0 * (cache.Questions() - cache.Fills()) / cache.Questions();
    state.counters["names/result"] = cache.Questions() / results;
    cvnMG_Destroy(&holder);
}

void BM_UpdateOn48KmFreeway(benchmark::State& state)
{
    ManeuverFixture fx;
    // 60 segments of about 1 km: the walks stop at their 48 km bound.
    std::vector<GeoMapPoint> points;
    for (int i = 0; i <= 120; ++i)
        points.push_back({kOrigin + 900 * i, kOrigin});
    const uint32_t road = fx.Add(points, "I-5", ManeuverFixture::kContrAcc);
    RunUpdates(state, fx, fx.Segment(road, 60), {kOrigin + 900 * 60 + 100, kOrigin},
               {kOrigin + 900 * 60 + 800, kOrigin});
}
BENCHMARK(BM_UpdateOn48KmFreeway)->Unit(benchmark::kMillisecond);

void BM_UpdateAtDenseGridJunction(benchmark::State& state)
{
    ManeuverFixture fx;
    const int32_t side = static_cast<int32_t>(state.range(0));
    uint32_t middleRow = 0;
    for (int32_t r = 0; r < side; ++r) {
        std::vector<GeoMapPoint> row;
        std::vector<GeoMapPoint> column;
        for (int32_t c = 0; c < side; ++c) {
            row.push_back({kOrigin + c * 90, kOrigin + r * 90});
            column.push_back({kOrigin + r * 90, kOrigin + c * 90});
        }
        const uint32_t id = fx.Add(row, "Row " + std::to_string(r) + " St");
        fx.Add(column, "Column " + std::to_string(r) + " Ave");
        if (r == side / 2)
            middleRow = id;
    }
    const int32_t c = side / 2;
    const int32_t y = kOrigin + (side / 2) * 90;
    RunUpdates(state, fx, fx.Segment(middleRow, static_cast<uint32_t>(c)), {kOrigin + c * 90 + 10, y},
               {kOrigin + c * 90 + 80, y});
    state.counters["segments"] = static_cast<double>(2 * side * (side - 1));
}
BENCHMARK(BM_UpdateAtDenseGridJunction)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnBenchPositioning::RunWithEpochShare(argc, argv);
}
