// The simple graph view, 240 x 160, five series of 10 000 points one pixel apart with gaps
// between them. A pan step is one finger move and the paint it causes: the chart picture is
// only blitted from another source rectangle. The baseline rebuilds the paths and the chart
// picture on every step, as a view without its picture would. Then mapXToIndex over the
// 50 000 points against std::lower_bound on their x. Prints the ratios.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QPointingDevice>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cvnSimpleGraphView.h"
#include "cvnWidgetBenchMain.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;
constexpr int kSeries = 5;
constexpr int kPointsPerSeries = 10000;
constexpr int kGap = 40;
// Pixels the finger moves per step.
constexpr int kStep = 8;

QVector<cvnPointData> Profile()
{
    QVector<cvnPointData> series;
    int x = 0;
    for (int s = 0; s < kSeries; ++s) {
        cvnPointData points;
        points.reserve(kPointsPerSeries);
        for (int i = 0; i < kPointsPerSeries; ++i, ++x)
            points.append(QPoint(x, 80 + static_cast<int>(50 * std::sin(x * 0.01) + 15 * std::sin(x * 0.37))));
        series.append(points);
        x += kGap;
    }
    return series;
}

void Mouse(QWidget& widget, QEvent::Type type, int x)
{
    QMouseEvent event(type, QPointF(x, 80), widget.mapToGlobal(QPointF(x, 80)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

struct Graph {
    Graph()
    {
        view.setGeometry(0, 0, kWidth, kHeight);
        view.setDrawingArea(QRect(0, 0, kWidth, kHeight));
        view.ShowCursor(false);
        view.setData(Profile());
    }

    // One finger move of kStep pixels. A gesture crosses most of the view, then the finger
    // lifts (committing the pan) and presses again; at either end of the chart it turns round.
    void PanStep()
    {
        if (!pressed) {
            finger = direction < 0 ? kWidth - 1 : 0;
            Mouse(view, QEvent::MouseButtonPress, finger);
            pressed = true;
            travelled = 0;
        }
        finger += direction * kStep;
        travelled += kStep;
        Mouse(view, QEvent::MouseMove, finger);
        if (travelled + kStep >= kWidth) {
            Mouse(view, QEvent::MouseButtonRelease, finger);
            pressed = false;
            if (view.lastVisiblePointIndex() == kSeries * kPointsPerSeries - 1)
                direction = 1;
            else if (view.firstVisiblePointIndex() == 0)
                direction = -1;
        }
    }

    void Paint() { view.render(&target); }

    cvnSimpleGraphView view;
    QPixmap target{kWidth, kHeight};
    int finger = kWidth - 1;
    int travelled = 0;
    int direction = -1;
    bool pressed = false;
};

void BM_PanStep(benchmark::State& state)
{
    Graph graph;
    for (auto _ : state) {
        graph.PanStep();
        graph.Paint();
    }
}

void BM_PanStepRebuildingTheChart(benchmark::State& state)
{
    Graph graph;
    for (auto _ : state) {
        graph.PanStep();
        graph.view.RefreshAll();
        graph.Paint();
    }
}

std::vector<int> QueryXs(int chartWidth)
{
    std::vector<int> xs;
    for (int i = 0; i < 4096; ++i)
        xs.push_back(static_cast<int>((i * 7919LL) % chartWidth));
    return xs;
}

void BM_MapXToIndex(benchmark::State& state)
{
    Graph graph;
    const std::vector<int> xs = QueryXs(kSeries * (kPointsPerSeries + kGap));
    for (auto _ : state)
        for (int x : xs)
            benchmark::DoNotOptimize(graph.view.mapXToIndex(x));
}

void BM_LowerBound(benchmark::State& state)
{
    std::vector<int> positions;
    for (const cvnPointData& series : Profile())
        for (const QPoint& p : series)
            positions.push_back(p.x());
    const std::vector<int> xs = QueryXs(kSeries * (kPointsPerSeries + kGap));
    for (auto _ : state)
        for (int x : xs)
            benchmark::DoNotOptimize(std::lower_bound(positions.begin(), positions.end(), x) - positions.begin());
}

BENCHMARK(BM_PanStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanStepRebuildingTheChart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapXToIndex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LowerBound)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (cvnBenchIsFigureRun(run))
                m_microseconds[run.run_name.str()] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        Ratio("pan step, picture blitted", "BM_PanStep", "chart rebuilt each step", "BM_PanStepRebuildingTheChart");
        Ratio("4096 x mapXToIndex", "BM_MapXToIndex", "std::lower_bound", "BM_LowerBound");
        std::printf("\n");
    }

private:
    void Ratio(const char* what, const char* name, const char* baseline, const char* baseName)
    {
        const auto a = m_microseconds.find(name);
        const auto b = m_microseconds.find(baseName);
        if (a != m_microseconds.end() && b != m_microseconds.end())
            std::printf("\n%s %.1f us, %s %.1f us, ratio %.3g", what, a->second, baseline, b->second,
                        a->second / b->second);
    }

    std::map<std::string, double> m_microseconds;
};

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks<RatioReporter>(argc, argv);
}
