// The main of the widget benchmarks: an offscreen application with the layouts' font, then the
// registered benchmarks through the program's own reporter, which prints the ratios.
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cvnWidgetTesting.h"

// The usual table, keeping each benchmark's real time for the ratios a program prints last.
class TimingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (cvnBenchIsFigureRun(run))
                m_microseconds[run.run_name.function_name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
    }

protected:
    // Microseconds per iteration, or a negative value when the benchmark did not run.
    double Microseconds(const std::string& name) const
    {
        const auto found = m_microseconds.find(name);
        return found == m_microseconds.end() ? -1.0 : found->second;
    }

private:
    std::map<std::string, double> m_microseconds;
};

template <class Reporter>
int RunWidgetBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (!cvnWidgetTesting::UseLayoutFont()) {
        std::fprintf(stderr, "The layouts' font (%s) does not load\n", cvnWidgetTesting::kLayoutFamily);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
