// A layout's tree built through the loaded library against the same tree made by direct calls,
// each with the pixmap cache emptied before every build (cold) and kept (warm); the ratios are
// printed last. A program gives its Host (with Registered(): its layouts were found), the two
// builds and the words naming what is built; the direct calls share the helpers below.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "cvnWidgetBenchMain.h"

namespace cvnLayoutBuildBench {

// ---- Helpers of the trees made by direct calls, set as the layouts set them.

inline QPixmap Picture(const char* path) { return QPixmap(QString::fromLatin1(path)); }

// A text colour; disabled text is grey.
inline QPalette TextPalette(const QColor& colour)
{
    QPalette palette;
    palette.setBrush(QPalette::Active, QPalette::WindowText, QBrush(colour, Qt::SolidPattern));
    palette.setBrush(QPalette::Inactive, QPalette::WindowText, QBrush(colour, Qt::SolidPattern));
    palette.setBrush(QPalette::Disabled, QPalette::WindowText, QBrush(QColor(118, 116, 108), Qt::SolidPattern));
    return palette;
}

inline QFont TextFont(bool bold)
{
    QFont font;
    font.setBold(bold);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

template <typename T>
T* Named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// ---- The runs.

template <class Host, void (*Build)(Host&)>
void Run(benchmark::State& state, bool cold)
{
    Host host;
    if (!host.Registered()) {
        state.SkipWithError("layouts not registered");
        return;
    }
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            QPixmapCache::clear();
            state.ResumeTiming();
        }
        Build(host);
    }
    state.counters["pictures"] = host.pictures ? 1 : 0;
}

template <const char* What>
class RatioReporter : public TimingReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const char* cache : {"Cold", "Warm"}) {
            const double layouts = Microseconds(std::string("BM_Layouts") + cache);
            const double code = Microseconds(std::string("BM_Code") + cache);
            if (layouts < 0 || code < 0)
                continue;
            std::printf("%s, %s pixmap cache: through the layouts %.1f us, in code %.1f us, ratio %.2f\n", What,
                cache, layouts, code, layouts / code);
        }
    }
};

}  // namespace cvnLayoutBuildBench

// Registers BM_LayoutsCold, BM_CodeCold, BM_LayoutsWarm and BM_CodeWarm and runs them.
template <class Host, void (*ThroughLayouts)(Host&), void (*InCode)(Host&), const char* What>
int RunLayoutBuildBenchmarks(int argc, char** argv)
{
    using cvnLayoutBuildBench::Run;
    for (const bool cold : {true, false}) {
        const std::string cache = cold ? "Cold" : "Warm";
        benchmark::RegisterBenchmark(("BM_Layouts" + cache).c_str(), [cold](benchmark::State& state) {
            Run<Host, ThroughLayouts>(state, cold);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_Code" + cache).c_str(), [cold](benchmark::State& state) {
            Run<Host, InCode>(state, cold);
        })->Unit(benchmark::kMicrosecond);
    }
    return RunWidgetBenchmarks<cvnLayoutBuildBench::RatioReporter<What>>(argc, argv);
}
