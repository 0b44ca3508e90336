// The grid benchmarks' baseline: Boost Graph Library's Dijkstra over the edge-expanded network,
// stopped when the last road into the destination junction is settled, and the percentiles
// both sides report.
#pragma once

#include "GridNetwork.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace grid_reference {

inline double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// Counts the vertices it settled when given a counter.
struct StopAtTarget : boost::default_dijkstra_visitor {
    std::vector<uint32_t>* targets = nullptr;
    uint64_t* settled = nullptr;
    template <class V, class G>
    void examine_vertex(V v, const G&)
    {
        if (settled != nullptr) {
            ++*settled;
        }
        auto it = std::find(targets->begin(), targets->end(), static_cast<uint32_t>(v));
        if (it != targets->end()) {
            targets->erase(it);
            if (targets->empty()) {
                throw this;
            }
        }
    }
};

// Seconds of one baseline query from start to destination.
inline double ReferenceSeconds(const GridDijkstra& reference, const GridNetwork& net, const GridEndpoint& start,
                               const GridEndpoint& destination, uint64_t* settled = nullptr)
{
    std::vector<uint32_t> targets;
    for (const uint32_t r : net.Incident(destination.junction)) {
        targets.push_back(reference.Vertex(r, net.Far(r, destination.junction)));
    }
    const uint32_t s = reference.Vertex(start.road, net.Far(start.road, start.junction));
    std::vector<uint64_t> distance(boost::num_vertices(reference.G()));
    StopAtTarget visitor;
    visitor.targets = &targets;
    visitor.settled = settled;
    const auto begin = std::chrono::steady_clock::now();
    try {
        boost::dijkstra_shortest_paths(reference.G(), s,
                                       boost::distance_map(GridDistanceMap(distance))
                                           .distance_inf(UINT64_MAX)
                                           .distance_zero(0)
                                           .distance_compare(std::less<>())
                                           .visitor(visitor));
    } catch (StopAtTarget*) {
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// Median and 95th percentile per query of the search and of the baseline, and their ratios.
inline void ReportTimes(benchmark::State& state, const std::vector<double>& times,
                        const std::vector<double>& referenceTimes)
{
    const double median = Percentile(times, 0.5), p95 = Percentile(times, 0.95);
    const double refMedian = Percentile(referenceTimes, 0.5), refP95 = Percentile(referenceTimes, 0.95);
    state.counters["median_us"] = median * 1e6;
    state.counters["p95_us"] = p95 * 1e6;
    state.counters["bgl_median_us"] = refMedian * 1e6;
    state.counters["bgl_p95_us"] = refP95 * 1e6;
    state.counters["median_ratio"] = refMedian > 0 ? median / refMedian : 0;
    state.counters["p95_ratio"] = refP95 > 0 ? p95 / refP95 : 0;
}

}   // namespace grid_reference
