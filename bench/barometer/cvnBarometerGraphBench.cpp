// The barometer graph's zoom from 1x to 8x and back over a day of pressure samples, as the
// dashboard's barometer page does it at each zoom button: the provider's points of the whole
// day, handed to the graph view with its pan and cursor, and the view painted (with its edge,
// span and cursor texts) into an image of its 239 x 240 pixels. The peer paints the same
// visible points with a plain QPainter loop into an image of the same size. Prints the ratio.
// Not run by the tests.
#include "CBarometerDataProvider.h"

#include "FakeUnitFormatter.h"
#include "ProviderTestBus.h"
#include "cvnCDataItem.h"
#include "cvnHost.h"
#include "cvnSimpleGraphView.h"

#include "cvnBenchRatios.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 239;
constexpr int kHeight = 240;
constexpr int kSlots = BarometerHistoryRecord::kSlots;
// Zoom steps of one cycle: 1x up to 8x and back down, doubling and halving.
constexpr int kSteps = 6;

cvnHost::SystemTime Now()
{
    cvnHost::SystemTime t;
    t.year = 2026;
    t.month = 6;
    t.day = 1;
    t.hour = 10;
    return t;
}

// A provider holding a day of a slow swing with some noise, as delivered on the bus.
struct Barometer {
    Barometer()
    {
        cvnHost::SetSystemTimeSource(&Now);
        provider = std::make_unique<CBarometerDataProvider>(kWidth, kHeight);
        BarometerHistoryRecord record;
        record.lastUpdate = 1780308000;
        record.currentSlot = kSlots - 1;
        for (int k = 0; k < kSlots; ++k)
            record.samples[k] = 101000 + static_cast<int32_t>(900 * std::sin(k / 9.0)) + (k * 37) % 61;
        auto* item = dynamic_cast<cvnCDataItem<BarometerHistoryRecord>*>(
            provider->FindData(CBarometerDataProvider::kHistoryId, 0));
        if (item == nullptr || item->Lock() != 0)
            std::abort();
        item->SetRecord(record);
        item->Unlock();
        provider->OnDataArrived(static_cast<int>(CBarometerDataProvider::kHistoryId), 0);
    }
    ~Barometer()
    {
        provider.reset();
        manager.Shutdown();
        cvnHost::SetSystemTimeSource(nullptr);
    }
    providertest::BusManager manager;
    FakeUnitFormatter formatter;
    std::unique_ptr<CBarometerDataProvider> provider;
};

void BM_GraphZoomCycle(benchmark::State& state)
{
    Barometer barometer;
    CBarometerDataProvider& provider = *barometer.provider;
    cvnSimpleGraphView graph;
    graph.resize(kWidth, kHeight);
    graph.SetDispValuesProvider(provider);
    graph.setBackground(QBrush(QColor(192, 192, 192)));
    graph.setForeground(QBrush(QColor(0, 128, 128)));
    QColor text(0, 0, 0);
    graph.setTextColor(text);
    graph.setDrawingArea(graph.rect());
    graph.AlignCursorPos(cvnSimpleGraphView::eAlignMiddle);
    QImage image(kWidth, kHeight, QImage::Format_RGB16);
    QVector<QPoint> points;
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            const int moved = step < kSteps / 2 ? provider.ZoomIn(graph.cursorPos()) : provider.ZoomOut(graph.cursorPos());
            if (moved < 0) {
                state.SkipWithError("a zoom step was refused");
                return;
            }
            points.clear();
            provider.BuildGraph(points);
            graph.setData({points});
            graph.setPanningStart(provider.PanStart());
            graph.setCursorPos(provider.CursorPosition());
            graph.render(&image);
        }
    }
    state.counters["zoom_steps"] = kSteps;
    if (provider.Zoom() != 1)
        state.SkipWithError("the cycle did not end at 1x");
}

// The same points per step, taken before the clock; the loop paints the visible columns.
void BM_PlainPainterLoop(benchmark::State& state)
{
    Barometer barometer;
    CBarometerDataProvider& provider = *barometer.provider;
    struct Step {
        QPolygon visible;
    };
    std::vector<Step> steps;
    for (int step = 0; step < kSteps; ++step) {
        const int cursor = provider.CursorPosition();
        if ((step < kSteps / 2 ? provider.ZoomIn(cursor) : provider.ZoomOut(cursor)) < 0) {
            state.SkipWithError("a zoom step was refused");
            return;
        }
        QVector<QPoint> points;
        provider.BuildGraph(points);
        const int first = provider.PanStart();
        QPolygon visible;
        for (int x = 0; x < kWidth && first + x < points.size(); ++x)
            visible << QPoint(x, points[first + x].y());
        steps.push_back({visible});
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB16);
    const QPen line(QColor(0, 128, 128));
    for (auto _ : state) {
        for (const Step& step : steps) {
            QPainter painter(&image);
            painter.fillRect(image.rect(), QColor(192, 192, 192));
            painter.setPen(line);
            painter.drawPolyline(step.visible);
        }
    }
}

BENCHMARK(BM_GraphZoomCycle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPainterLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"zoom cycle: graph / plain QPainter loop", "BM_GraphZoomCycle", "BM_PlainPainterLoop"}});
}
