// The current station screen's pan, 1000 at a time, over a 230-point curve of a profile double:
// the profile moved, its points handed to the graph, the marker, the panning start and the
// cursor's readouts. The baseline hands the same points to the graph alone with setData, 1000
// times. Prints the ratio.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"

#include <QApplication>
#include <QWidget>

#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "NavCurrentsScreen.h"
#include "SearchableObjects.h"
#include "StationProfileDoubles.h"
#include "cvnSimpleGraphView.h"

namespace {

constexpr int kPans = 1000;
constexpr int kPoints = 230;
constexpr QRect kPlot(20, 0, 200, 104);

// The station flow's side: only the profile.
class Owner : public QWidget {
    Q_OBJECT
public:
    INavCurrentProfile* current = nullptr;
    Q_INVOKABLE void QueryInterface(const ns_PlaceSearch::ISearchableMapObject** out) { *out = nullptr; }
    Q_INVOKABLE void QueryInterface(INavCurrentProfile** out) { *out = current; }

public slots:
    void SendBackEvent() {}
    void OnDDEClicked() {}
    void OnLocationClicked() {}
    void OnContextMenuClicked() {}
    void OnGoClicked() {}
    void OnPreviewOnMapClicked() {}
};

// The screen's children as its layout makes them.
void AddChildren(QWidget* screen)
{
    auto* proxy = new QWidget(screen);
    proxy->setGeometry(0, 0, 240, 320);
    for (const char* name : {"txtTime", "txtDate", "txtSpeed"})
        (new CvnTextBox(proxy))->setObjectName(QLatin1String(name));
    (new CvnStatusIndicator(proxy))->setObjectName(QStringLiteral("siDirection"));
    for (const char* name : {"btnBack", "btnDDE", "btnLocation", "btnContextMenu", "btnGo", "btnMap"})
        (new CvnPushButton(proxy))->setObjectName(QLatin1String(name));
    auto* graph = new cvnSimpleGraphView(proxy);
    graph->setObjectName(QStringLiteral("gvCurrents"));
    graph->setGeometry(0, 144, 240, 126);
    graph->setDrawingArea(kPlot);
}

struct Station {
    Station()
    {
        profile.pointCount = kPoints;
        owner.current = &profile;
        screen = new NavCurrentsScreen(&owner, &owner);
        AddChildren(screen);
        screen->OnLayoutLoaded();
    }
    Owner owner;
    cvnStationTesting::CurrentProfileDouble profile;
    NavCurrentsScreen* screen = nullptr;
};

void BM_ScreenPans(benchmark::State& state)
{
    Station station;
    int step = 0;
    for (auto _ : state) {
        // Back and forth by a few columns, as short drags go.
        for (int i = 0; i < kPans; ++i, ++step)
            station.screen->OnPanning(kPlot.width() + ((step & 1) != 0 ? 7 : -7));
    }
}

void BM_PlainSetData(benchmark::State& state)
{
    Station station;
    const QVector<cvnPointData> points = station.profile.GetPolylines();
    cvnSimpleGraphView* graph = station.screen->Graph();
    for (auto _ : state) {
        for (int i = 0; i < kPans; ++i)
            graph->setData(points);
    }
}

BENCHMARK(BM_ScreenPans)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSetData)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(argc, argv, {{"1000 screen pans / 1000 plain setData", "BM_ScreenPans", "BM_PlainSetData"}});
}

#include "TideGraphBench.moc"
