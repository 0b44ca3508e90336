// The positioning benchmarks' main: the table, then each run's share of the 1000 ms fix period.
#pragma once

#include <benchmark/benchmark.h>

#include "cvnBenchRatios.h"

#include <cstdio>
#include <vector>

namespace cvnBenchPositioning {

class CEpochShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!cvnBenchIsFigureRun(run))
                continue;
            const double ms = run.GetAdjustedRealTime();   // milliseconds, the benchmarks' unit
            std::printf("%s: %.2f%% of the 1000 ms epoch\n", run.run_name.str().c_str(), ms / 10.0);
        }
    }
};

inline int RunWithEpochShare(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CEpochShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace cvnBenchPositioning
