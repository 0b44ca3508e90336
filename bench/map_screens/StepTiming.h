// The mean and the 95th percentile of a step timed on its own, for the benchmarks that report
// both rather than the library's mean alone.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace mapscreenbench {

struct Timing {
    double mean = 0;
    double p95 = 0;
};

// Microseconds per run of step(i) for i below runs (at least one), after warmUp untimed runs
// step(0) to step(warmUp - 1).
inline Timing Measure(int warmUp, int runs, const std::function<void(int)>& step)
{
    for (int i = 0; i < warmUp; ++i)
        step(i);
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(std::max(runs, 1)));
    for (int i = 0; i < std::max(runs, 1); ++i) {
        const auto start = std::chrono::steady_clock::now();
        step(i);
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    Timing timing;
    for (double sample : samples)
        timing.mean += sample;
    timing.mean /= static_cast<double>(samples.size());
    std::sort(samples.begin(), samples.end());
    timing.p95 = samples[(samples.size() * 95 + 99) / 100 - 1];
    return timing;
}

}  // namespace mapscreenbench
