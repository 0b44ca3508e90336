// The main of the widget benchmarks: an offscreen application with the layouts' font, then the
// registered benchmarks through the program's own reporter, which prints the ratios.
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

#include "cvnWidgetTesting.h"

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
