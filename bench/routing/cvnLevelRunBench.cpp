// The one-level route search on a grid of 10^5 junctions: 1000 fixed pairs in bands of
// straight-line distance, each against Boost Graph Library's Dijkstra over the edge-expanded
// network stopped at the target; with and without the successor cache. Reports the median and
// 95th percentile per query, their ratio to Dijkstra, the bound estimate's work, and the nodes
// the search expanded against the vertices Dijkstra settled.
#include "GridConfig.h"
#include "GridReferenceRun.h"
#include "GridSearch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

using grid_reference::ReferenceSeconds;

constexpr uint32_t kSide = 316;   // ~10^5 junctions
constexpr uint32_t kPairs = 1000;

struct Fixture {
    GridConfig config;
    std::unique_ptr<GridNetwork> net;
    std::vector<std::pair<GridEndpoint, GridEndpoint>> pairs;

    Fixture()
    {
        net = std::make_unique<GridNetwork>(kSide, kSide, 42);
        std::mt19937 random(17);
        // Ten bands of straight distance, a tenth of the pairs each; CVN_BENCH_PAIRS takes fewer.
        const char* env = std::getenv("CVN_BENCH_PAIRS");
        const uint32_t count = env != nullptr && std::atoi(env) > 0 ? static_cast<uint32_t>(std::atoi(env)) : kPairs;
        for (uint32_t band = 0; band < 10; ++band) {
            const uint32_t reach = (band + 1) * kSide / 12;
            for (uint32_t i = 0; i < count / 10; ++i) {
                const uint32_t x = random() % (kSide - reach);
                const uint32_t y = random() % (kSide - reach);
                const uint32_t a = y * kSide + x;
                const uint32_t b = (y + reach * (random() % 2)) * kSide + x + reach;
                if (net->Incident(a).empty() || net->Incident(b).empty()) {
                    continue;
                }
                const uint32_t ra = net->Incident(a)[0];
                const uint32_t rb = net->Incident(b)[0];
                pairs.push_back({{ra, a, net->RoadAt(ra).cost / 2}, {rb, b, net->RoadAt(rb).cost / 2}});
            }
        }
    }
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

void BM_LevelRun(benchmark::State& state)
{
    Fixture& f = Shared();
    const bool cache = state.range(0) != 0;
    static GridDijkstra reference(*f.net);
    std::vector<double> search;
    std::vector<double> referenceTimes;
    uint64_t calls = 0;
    uint64_t scans = 0;
    uint64_t expansions = 0;
    uint64_t settled = 0;
    for (auto _ : state) {
        search.clear();
        referenceTimes.clear();
        calls = scans = expansions = settled = 0;
        for (const auto& [start, destination] : f.pairs) {
            GridSearch s(*f.net, start, destination, {1, 1}, nullptr, 0, cache);
            uint32_t cost = kRCExcludedCost;
            const auto begin = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(s.Run(cost));
            search.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
            calls += s.BoundCalls();
            scans += s.BoundScans();
            expansions += s.Stats().Get(cvnRCSearchStats::kExpansions);
            referenceTimes.push_back(ReferenceSeconds(reference, *f.net, start, destination, &settled));
        }
    }
    grid_reference::ReportTimes(state, search, referenceTimes);
    state.counters["bound_calls"] = static_cast<double>(calls);
    state.counters["bound_entries"] = static_cast<double>(scans);
    state.counters["pairs"] = static_cast<double>(f.pairs.size());
    // The work of both sides: nodes the search expanded, vertices Dijkstra settled.
    state.counters["expansions"] = static_cast<double>(expansions);
    state.counters["bgl_settled"] = static_cast<double>(settled);
}
BENCHMARK(BM_LevelRun)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
