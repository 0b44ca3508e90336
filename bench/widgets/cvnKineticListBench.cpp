// A fling over a list of row widgets at 240 x 320: each 20 ms tick scrolls the list and
// renders it offscreen, as the screen would show it. The baseline is a plain QListWidget of
// text rows scrolled by the same pixels and rendered alike. Prints microseconds per tick for
// 100 and 1000 rows, the ratio, and how many ticks a second that allows (the aim is 50).
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "CvnList.h"
#include "cvnManualKineticTimebase.h"
#include "cvnWidgetTesting.h"
#include "cvnWidgetBenchMain.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr int kRowHeight = 40;

QWidget* MakeRow(int i)
{
    auto* row = new QWidget;
    row->resize(kWidth, kRowHeight);
    auto* label = new QLabel(QStringLiteral("Waypoint %1").arg(i), row);
    label->setGeometry(8, 0, kWidth - 16, kRowHeight);
    return row;
}

void Send(QWidget* to, QEvent::Type type, QPoint at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), to->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

// The pixels each tick of the flings moves, down and up in turn: 63, 62, ... 0, then -63 ...
int FlingStep(int tick)
{
    const int inFling = tick % 64;
    const int step = 63 - inFling;
    return (tick / 64) % 2 ? -step : step;
}

void BM_CvnListFlingTick(benchmark::State& state)
{
    cvnWidgetTesting::ManualKineticTimebase time;
    CvnList list;
    list.setGeometry(0, 0, kWidth, kHeight);
    for (int i = 0; i < state.range(0); ++i)
        list.AddWidgetItem(MakeRow(i));
    list.show();
    QCoreApplication::processEvents();
    QWidget* viewport = list.viewport();
    bool down = true;
    auto fling = [&] {
        // Flicks of 400 px sampled: the fastest fling, 63 px on its first tick.
        const int from = down ? 300 : 20;
        const int sign = down ? -1 : 1;
        Send(viewport, QEvent::MouseButtonPress, QPoint(100, from));
        Send(viewport, QEvent::MouseMove, QPoint(100, from + sign * 30));
        time.Advance(101);
        Send(viewport, QEvent::MouseMove, QPoint(100, from + sign * 280));
        Send(viewport, QEvent::MouseButtonRelease, QPoint(100, from + sign * 280));
        down = !down;
    };
    for (auto _ : state) {
        if (!time.AnyRunning())
            fling();
        time.Tick();
        benchmark::DoNotOptimize(list.grab());
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
}

void BM_QListWidgetScrollTick(benchmark::State& state)
{
    QListWidget list;
    list.setGeometry(0, 0, kWidth, kHeight);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int i = 0; i < state.range(0); ++i) {
        auto* item = new QListWidgetItem(QStringLiteral("Waypoint %1").arg(i), &list);
        item->setSizeHint(QSize(kWidth, kRowHeight));
    }
    list.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = list.verticalScrollBar();
    int tick = 0;
    for (auto _ : state) {
        bar->setValue(bar->value() + FlingStep(tick++));
        benchmark::DoNotOptimize(list.grab());
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_CvnListFlingTick)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QListWidgetScrollTick)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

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
        for (const char* rows : {"100", "1000"}) {
            const auto list = m_microseconds.find(std::string("BM_CvnListFlingTick/") + rows);
            const auto plain = m_microseconds.find(std::string("BM_QListWidgetScrollTick/") + rows);
            if (list == m_microseconds.end() || plain == m_microseconds.end())
                continue;
            std::printf("\n%s rows: CvnList tick %.0f us (%.0f ticks/s, aim 50), QListWidget %.0f us, ratio %.2f", rows,
                        list->second, 1e6 / list->second, plain->second, list->second / plain->second);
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
