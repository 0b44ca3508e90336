// The benchmark programs that compare one of ours against a baseline print, after the table,
// the ratio of their real times per iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Whether a reported run is the one a figure printed after the table takes: a single run, or
// with --benchmark_repetitions the median of the repetitions. The other aggregates (mean,
// stddev, cv) are skipped; the median is reported after the repetitions it sums up, so a figure
// kept by name ends with the median either way. Key such figures by `run.run_name.str()`, which
// has no aggregate's suffix.
inline bool cvnBenchIsFigureRun(const benchmark::BenchmarkReporter::Run& run)
{
    if (run.error_occurred)
        return false;
    return run.run_type == benchmark::BenchmarkReporter::Run::RT_Iteration || run.aggregate_name == "median";
}

struct cvnBenchRatio {
    const char* label;        // printed as "<label>: <ratio>"
    const char* numerator;    // benchmark names, matched by their start
    const char* denominator;
};

class cvnBenchRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit cvnBenchRatioReporter(std::vector<cvnBenchRatio> ratios) : m_ratios(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (!cvnBenchIsFigureRun(run))
                continue;
            const std::string name = run.run_name.str();
            for (const cvnBenchRatio& ratio : m_ratios) {
                for (const char* prefix : {ratio.numerator, ratio.denominator}) {
                    if (name.starts_with(prefix))
                        m_ns[prefix] = run.GetAdjustedRealTime();
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const cvnBenchRatio& ratio : m_ratios) {
            const double a = m_ns[ratio.numerator];
            const double b = m_ns[ratio.denominator];
            if (a > 0 && b > 0)
                std::printf("%s: %.2f\n", ratio.label, a / b);
        }
    }

private:
    std::vector<cvnBenchRatio> m_ratios;
    std::map<std::string, double> m_ns;
};

// The body of such a program's main.
inline int cvnRunBenchmarksWithRatios(int argc, char** argv, std::vector<cvnBenchRatio> ratios)
{
    benchmark::Initialize(&argc, argv);
    cvnBenchRatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
