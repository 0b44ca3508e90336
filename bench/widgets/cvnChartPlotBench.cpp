// The chart plot at 240 x 200 zoomed to its narrowest window (a picture ten times the widget):
// each pan step rebuilds the paths and the base picture and refreshes the display, as a zoom
// does. The baseline draws the same sample positions with QPainter::drawPolyline into a pixmap
// of the same size. Prints microseconds per step for 1k, 10k and 50k samples and the ratio.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"

#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "cvnChartPlot.h"
#include "cvnWidgetBenchMain.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 200;
// Pixels the picture moves per pan step.
constexpr int kPanStep = 8;

class Chart : public cvnChartPlot {
public:
    using cvnChartPlot::cvnChartPlot;

    // The narrowest window, around the middle.
    void ZoomToNarrowest()
    {
        m_windowStart = 45;
        m_windowEnd = 55;
        m_windowWidth = 10;
        zooooooom();
    }

    void PanStep()
    {
        m_scrollOffset -= kPanStep;
        if (m_scrollOffset < width() - m_chartWidth)
            m_scrollOffset = 0;
        rebuildChart();
        refreshPlot();
    }

    QPolygonF Positions() const
    {
        QPolygonF positions;
        for (const ChartPoint& p : m_points)
            positions.append(p.position);
        return positions;
    }
    QSize PictureSize() const { return QSize(m_chartWidth, height()); }
};

QVector<QPointF> Profile(int samples)
{
    QVector<QPointF> points;
    points.reserve(samples);
    for (int i = 0; i < samples; ++i)
        points.append(QPointF(i, 500 + 200 * std::sin(i * 0.01) + 30 * std::sin(i * 0.37)));
    return points;
}

void MakeChart(Chart& chart, int samples)
{
    chart.setGeometry(0, 0, kWidth, kHeight);
    chart.setData(Profile(samples), {});
    chart.ZoomToNarrowest();
}

void BM_ChartPanStep(benchmark::State& state)
{
    Chart chart;
    MakeChart(chart, static_cast<int>(state.range(0)));
    for (auto _ : state)
        chart.PanStep();
    state.counters["samples"] = static_cast<double>(state.range(0));
    state.counters["picture_px"] = chart.PictureSize().width();
}

void BM_DrawPolyline(benchmark::State& state)
{
    Chart chart;
    MakeChart(chart, static_cast<int>(state.range(0)));
    const QPolygonF positions = chart.Positions();
    QPixmap picture(chart.PictureSize());
    for (auto _ : state) {
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 96, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(positions);
    }
    state.counters["samples"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_ChartPanStep)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPolyline)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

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
        for (const char* samples : {"1000", "10000", "50000"}) {
            const auto chart = m_microseconds.find(std::string("BM_ChartPanStep/") + samples);
            const auto plain = m_microseconds.find(std::string("BM_DrawPolyline/") + samples);
            if (chart == m_microseconds.end() || plain == m_microseconds.end())
                continue;
            std::printf("\n%s samples: rebuild and refresh per pan step %.0f us, drawPolyline %.0f us, ratio %.2f",
                        samples, chart->second, plain->second, chart->second / plain->second);
        }
        std::printf("\n");
    }

private:
    std::map<std::string, double> m_microseconds;
};

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks<RatioReporter>(argc, argv);
}
