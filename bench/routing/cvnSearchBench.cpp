// The route search over three levels of a grid of 10^5 junctions (arterial lines every 4th and
// every 16th road) with a profile shaped like a shipped one: weights 4/3 and 8/3 at the base
// level with its extraction limits, the limits after a connection. Fixed pairs in four bands of
// straight-line distance, each against Boost Graph Library's Dijkstra over the edge-expanded
// network stopped at the target, each side timed on its second run of the pair (the first,
// Dijkstra's optimum query and the search's cold run, fill the caches). Reports time per query
// and its ratio to Dijkstra (also the search's cold run's), the cost
// ratio r = cost / optimum, the search's counters against the vertices Dijkstra settled and the
// memory the search held at its end. The second case runs the same pairs as whole calculations:
// the endpoints' records, the real leg (direct route tried first, the search, the path built
// from its result) and the clean-up, all timed.
#include "CRouteProfileTable.h"
#include "GridConfig.h"
#include "GridHierarchy.h"
#include "GridLeg.h"
#include "GridReferenceRun.h"
#include "cvnRCCalculation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

using grid_reference::Percentile;
using grid_reference::ReferenceSeconds;
using grid_reference::ReportTimes;

using namespace grid_hierarchy;

constexpr uint32_t kSide = 316;   // ~10^5 junctions, about 1.1 km apart
constexpr uint32_t kLevels = 3;
constexpr uint32_t kPairs = 1000;
constexpr double kKmPerUnit = 1e-5 * 111.32;   // 1e-5 degrees a map unit
constexpr double kBands[] = {0.0, 2.0, 10.0, 50.0, 1e9};

struct Fixture {
    GridConfig settings;
    std::unique_ptr<GridNetwork> net;
    std::unique_ptr<LeveledGrid> grid;
    std::unique_ptr<GridDijkstra> reference;
    std::vector<std::pair<GridEndpoint, GridEndpoint>> pairs[4];

    Fixture()
    {
        // Exits towards level s: roads whose level bits are below s + 1.
        settings.config.records.resize(1);
        for (uint32_t s = 0; s < 4; ++s) {
            settings.config.records[0].routingSets[s] = static_cast<uint16_t>(s + 1);
        }
        net = std::make_unique<GridNetwork>(kSide, kSide, 42);
        grid = std::make_unique<LeveledGrid>(*net, kSide, kLevels, 4);
        reference = std::make_unique<GridDijkstra>(*net);
        // A quarter of the pairs in each band; CVN_BENCH_PAIRS takes fewer.
        const char* env = std::getenv("CVN_BENCH_PAIRS");
        const uint32_t count = env != nullptr && std::atoi(env) > 0 ? static_cast<uint32_t>(std::atoi(env)) : kPairs;
        std::mt19937 random(23);
        for (uint32_t band = 0; band < 4; ++band) {
            while (pairs[band].size() < count / 4) {
                const uint32_t r = random() % net->RoadCount();
                const GridNetwork::Road& a = net->RoadAt(r);
                const uint32_t ja = random() % 2 == 0 ? a.a : a.b;
                const GeoMapPoint pa = net->Point(ja);
                // A destination at a distance drawn inside the band, in a random direction.
                const double low = kBands[band] / kKmPerUnit;
                const double high = std::min(kBands[band + 1] / kKmPerUnit, 1000.0 * kSide);
                const double d = low + (high - low) * (random() % 1000) / 1000.0;
                const double angle = (random() % 3600) * 3.14159265 / 1800.0;
                const int32_t x = pa.x + static_cast<int32_t>(d * std::cos(angle));
                const int32_t y = pa.y + static_cast<int32_t>(d * std::sin(angle));
                if (x < 0 || y < 0 || x >= static_cast<int32_t>(1000 * kSide) || y >= static_cast<int32_t>(1000 * kSide)) {
                    continue;
                }
                const uint32_t jb = static_cast<uint32_t>((y + 500) / 1000) * kSide + static_cast<uint32_t>((x + 500) / 1000);
                if (jb >= net->JunctionCount() || net->Incident(jb).empty()) {
                    continue;
                }
                const GeoMapPoint pb = net->Point(jb);
                const double km = std::hypot(pb.x - pa.x, pb.y - pa.y) * kKmPerUnit;
                if (km < kBands[band] || km >= kBands[band + 1] || jb == ja) {
                    continue;
                }
                const uint32_t rb = net->Incident(jb)[0];
                pairs[band].push_back({{r, ja, a.cost / 2}, {rb, jb, net->RoadAt(rb).cost / 2}});
            }
        }
    }
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

// What both cases report of a band: its times against the baseline's, the cost ratios of the
// pairs found and how many of the reachable ones that was.
void ReportPairs(benchmark::State& state, size_t pairs, const std::vector<double>& times,
                 const std::vector<double>& referenceTimes, const std::vector<double>& ratios, uint64_t found,
                 uint64_t reachable)
{
    state.counters["pairs"] = static_cast<double>(pairs);
    ReportTimes(state, times, referenceTimes);
    state.counters["r_p50"] = Percentile(ratios, 0.5);
    state.counters["r_p95"] = Percentile(ratios, 0.95);
    state.counters["r_max"] = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
    state.counters["found"] = static_cast<double>(found);
    state.counters["reachable"] = static_cast<double>(reachable);
}

void BM_Search(benchmark::State& state)
{
    Fixture& f = Shared();
    const auto band = static_cast<uint32_t>(state.range(0));
    const cvnRCProfile profile = ShippedLikeProfile();
    GridHierarchy search(*f.net, *f.grid, kLevels, profile);
    std::vector<double> times, coldTimes, referenceTimes, ratios, memory;
    uint64_t expansions = 0, insertions = 0, settled = 0, found = 0, reachable = 0;
    uint64_t broken = 0, mismatched = 0, cheaper = 0, restarted = 0, restartExpansions = 0;
    for (auto _ : state) {
        times.clear();
        coldTimes.clear();
        referenceTimes.clear();
        ratios.clear();
        memory.clear();
        expansions = insertions = settled = found = reachable = broken = mismatched = cheaper = 0;
        restarted = restartExpansions = 0;
        for (const auto& [start, destination] : f.pairs[band]) {
            const uint64_t optimum = f.reference->Query(start, destination);
            // The optimum's query leaves Dijkstra's graph and distances in the caches for its
            // timed run right after; the search gets the same: a first run, timed apart as the
            // cold one.
            referenceTimes.push_back(ReferenceSeconds(*f.reference, *f.net, start, destination, &settled));
            auto begin = std::chrono::steady_clock::now();
            (void)search.Run(start, destination);
            coldTimes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
            begin = std::chrono::steady_clock::now();
            const SearchOutcome out = search.Run(start, destination);
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
            expansions += out.counters[cvnRCSearchStats::kExpansions];
            if (out.restarts != 0) {
                ++restarted;
                restartExpansions += out.counters[cvnRCSearchStats::kExpansions];
            }
            insertions += out.counters[cvnRCSearchStats::kInsertions];
            memory.push_back(static_cast<double>(out.nodesHeld * sizeof(cvnRCNode) +
                                                 out.counters[cvnRCSearchStats::kOpenPeak] * sizeof(cvnRCOpenEntry)));
            if (optimum == kRCExcludedCost) {
                continue;
            }
            ++reachable;
            if (out.ok && out.result.type == cvnRCBestConnection::kConnected) {
                ++found;
                ratios.push_back(static_cast<double>(out.result.cost) / static_cast<double>(optimum));
                broken += out.fed ? 0 : 1;
                mismatched += out.fed && out.fedCost != out.result.cost ? 1 : 0;
                cheaper += out.result.cost < optimum ? 1 : 0;
            }
        }
    }
    ReportPairs(state, f.pairs[band].size(), times, referenceTimes, ratios, found, reachable);
    // The first run of each pair, right after Dijkstra has filled the caches with its own data.
    const double coldMedian = Percentile(coldTimes, 0.5), referenceMedian = Percentile(referenceTimes, 0.5);
    state.counters["cold_median_us"] = coldMedian * 1e6;
    state.counters["cold_median_ratio"] = referenceMedian > 0 ? coldMedian / referenceMedian : 0;
    // Faults: a fed chain with a gap, one whose roads do not add up to the cost, a cost below the optimum.
    state.counters["chain_broken"] = static_cast<double>(broken);
    state.counters["cost_mismatch"] = static_cast<double>(mismatched);
    state.counters["below_optimum"] = static_cast<double>(cheaper);
    state.counters["expansions"] = static_cast<double>(expansions);
    state.counters["insertions"] = static_cast<double>(insertions);
    state.counters["bgl_settled"] = static_cast<double>(settled);
    // Work per query on each side and what a unit of it costs: the hierarchy's gain is in
    // settled_per_expansion, its price in ns_per_expansion against Dijkstra's per vertex.
    const double queries = std::max<double>(1.0, static_cast<double>(f.pairs[band].size()));
    state.counters["expansions_per_query"] = static_cast<double>(expansions) / queries;
    state.counters["bgl_settled_per_query"] = static_cast<double>(settled) / queries;
    state.counters["settled_per_expansion"] =
        expansions != 0 ? static_cast<double>(settled) / static_cast<double>(expansions) : 0;
    double searchSeconds = 0, referenceSeconds = 0;
    for (const double t : times) {
        searchSeconds += t;
    }
    for (const double t : referenceTimes) {
        referenceSeconds += t;
    }
    state.counters["ns_per_expansion"] = expansions != 0 ? searchSeconds * 1e9 / static_cast<double>(expansions) : 0;
    state.counters["bgl_ns_per_settled"] = settled != 0 ? referenceSeconds * 1e9 / static_cast<double>(settled) : 0;
    // Searches started again lower after the fronts climbed where they could not meet, and
    // the share of all expansions those searches made.
    state.counters["restarted"] = static_cast<double>(restarted);
    state.counters["restarted_expansion_share"] =
        expansions != 0 ? static_cast<double>(restartExpansions) / static_cast<double>(expansions) : 0;
    state.counters["mem_p50_kB"] = Percentile(memory, 0.5) / 1024;
    state.counters["mem_max_kB"] = memory.empty() ? 0 : *std::max_element(memory.begin(), memory.end()) / 1024;
}
// Bands 0-2, 2-10, 10-50 and over 50 km.
BENCHMARK(BM_Search)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Calculate(benchmark::State& state)
{
    Fixture& f = Shared();
    const auto band = static_cast<uint32_t>(state.range(0));
    cvnRCProfile profile = ShippedLikeProfile();
    profile.available = 1;
    CRouteProfileTable table;
    if (table.StoreProfile(kRCQuickest, profile) != 1) {
        state.SkipWithError("the profile was not stored");
        return;
    }
    GridLeg leg(*f.net, *f.grid, profile, kLevels);
    GridCalculationMap map;
    cvnRCCalculation calculation(leg.Context(), leg.Router(), table, map, leg.Calculator());
    std::vector<double> times, referenceTimes, ratios, segments;
    uint64_t found = 0, reachable = 0, cheaper = 0, failed = 0;
    for (auto _ : state) {
        times.clear();
        referenceTimes.clear();
        ratios.clear();
        segments.clear();
        found = reachable = cheaper = failed = 0;
        for (const auto& [start, destination] : f.pairs[band]) {
            const uint64_t optimum = f.reference->Query(start, destination);
            CRoutePath path;
            const auto begin = std::chrono::steady_clock::now();
            const RouteEndpoint from = leg.Endpoint(start);
            const RouteEndpoint to = leg.Endpoint(destination);
            const cvnRCLegResult r = calculation.Calculate(from, to, path, nullptr, nullptr, 0, nullptr);
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
            referenceTimes.push_back(ReferenceSeconds(*f.reference, *f.net, start, destination));
            if (optimum == kRCExcludedCost) {
                continue;
            }
            ++reachable;
            if (r.status != 0) {
                ++failed;
                continue;
            }
            ++found;
            const double best = f.settings.config.LengthToDistance(static_cast<uint32_t>(optimum));
            ratios.push_back(best > 0 ? r.cost / best : 1.0);
            cheaper += r.cost < best - 1e-9 ? 1 : 0;
            segments.push_back(static_cast<double>(path.GetSegmentCount()));
        }
    }
    ReportPairs(state, f.pairs[band].size(), times, referenceTimes, ratios, found, reachable);
    // Faults: a reachable pair without a route, a cost below the optimum.
    state.counters["not_found"] = static_cast<double>(failed);
    state.counters["below_optimum"] = static_cast<double>(cheaper);
    state.counters["segments_p50"] = Percentile(segments, 0.5);
}
BENCHMARK(BM_Calculate)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
