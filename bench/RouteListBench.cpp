// The route list over the layouts library, the stand-in pictures and a real user-data store of
// 200 routes of 500 points each. The first page painted from a new list, where each row loads its
// route's point list for the distance to the first point, against the same page painted again
// with the lists loaded; prints the ratio. Then the memory after scrolling the whole list page by
// page (the list keeps a bounded cache of routes). Not run by the tests.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"
#include "cvnScreenBenchStage.h"

#include "AppScreen.h"
#include "CorvanaControls.h"
#include "CvnTextBox.h"
#include "CvnVirtualList.h"
#include "RouteInterfaces.h"
#include "RouteListScreen.h"
#include "UiHelpers.h"
#include "cvnHost.h"
#include "cvnTestUserStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QResource>
#include <QScrollBar>

#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kRoutes = 200;
constexpr int kPoints = 500;

double ResidentMb()
{
    long pages = 0;
    long resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The route list flow's answers: the list and its sort state.
class ListOwner : public QWidget {
    Q_OBJECT
public:
    explicit ListOwner(QWidget* parent) : QWidget(parent) { setGeometry(0, 0, 240, 320); }
    Routes::IRouteDataInfoListPtr list;
    Routes::IRoutesSSManagerPtr state;

public slots:
    void QueryListInterface(Routes::IRouteDataInfoListPtr* out) { *out = list; }
    void QuerySSInterface(Routes::IRoutesSSManagerPtr* out) { *out = state; }
    void OnBackButton() {}
    void OnContextMenu() {}
    void OnGoRouteClicked(int) {}
    void OnPreviewRoute(int) {}
};

// A device root of its own, the stand-in pictures, the host with the layouts library and the
// store with the routes.
struct Stage : cvnBenchScreens::ScreenStage {
    Stage() : ScreenStage("cvnRouteListBench")
    {
        if (host == nullptr)
            return;
        store = std::make_unique<cvnScreensTesting::TestUserStore>(root);
        if (!store->Open())
            return;
        Routes::CreateRoutesDataManager(data);
        Routes::CreateRoutesSSManager(state);
        for (int r = 0; r < kRoutes; ++r) {
            Routes::IRouteDataPtr route = data->CreateObject();
            for (int p = 0; p < kPoints; ++p)
                route->InsertPoint(route->CreatePoint(46.0 + r * 0.01 + p * 0.0001, 7.0 + p * 0.0001, 500.0 + p,
                                                      QStringLiteral("P%1").arg(p)),
                                   -1);
            route->SetName(QStringLiteral("Route %1").arg(r, 3, 10, QLatin1Char('0')));
            if (!route->Save())
                return;
        }
        ready = true;
    }
    ~Stage()
    {
        state.reset();
        data.reset();
        store.reset();
    }
    bool Ready() const { return ready && ScreenStage::Ready(); }
    Routes::IRouteDataInfoListPtr NewList() const
    {
        return data->CreateList(state->QueryText()->BuildQueryWithPosition());
    }

    bool ready = false;
    std::unique_ptr<cvnScreensTesting::TestUserStore> store;
    Routes::IRoutesDataManagerPtr data;
    Routes::IRoutesSSManagerPtr state;
};

// Made in main after the application and gone before it.
Stage* g_stage = nullptr;
Stage& TheStage() { return *g_stage; }

struct Screen {
    Screen() : owner(TheStage().host)
    {
        owner.state = TheStage().state;
        owner.list = TheStage().NewList();
        owner.show();
        screen = std::make_unique<RouteListScreen>(&owner, &owner, true);
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        QCoreApplication::processEvents();
    }
    // The view lays out the reset rows first, then paints what shows.
    void Paint()
    {
        QCoreApplication::processEvents();
        screen->List()->viewport()->grab();
    }
    // The last row painted, to tell that rows were painted at all.
    QString LastName() const
    {
        RouteListItem* row = screen->Row();
        auto* box = row != nullptr ? row->findChild<CvnTextBox*>(QStringLiteral("textName")) : nullptr;
        return box != nullptr ? box->content() : QString();
    }

    ListOwner owner;
    std::unique_ptr<RouteListScreen> screen;
};

bool Usable(benchmark::State& state, Screen& rows)
{
    if (!TheStage().Ready() || rows.screen->List() == nullptr) {
        state.SkipWithError("no layout host or store");
        return false;
    }
    return true;
}

// A new list each time (its query run outside the timing): the rows' routes and their points
// are read from the store.
void BM_FirstPageLoadingPoints(benchmark::State& state)
{
    Screen rows;
    if (!Usable(state, rows))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        rows.owner.list = TheStage().NewList();
        rows.owner.list->Count();
        state.ResumeTiming();
        rows.screen->Update();
        rows.Paint();
    }
    if (!rows.LastName().startsWith(QLatin1String("Route ")))
        state.SkipWithError("no rows painted");
}

// The same page again: the list holds the routes with their points loaded.
void BM_FirstPageLoaded(benchmark::State& state)
{
    Screen rows;
    if (!Usable(state, rows))
        return;
    rows.Paint();
    for (auto _ : state) {
        rows.screen->Update();
        rows.Paint();
    }
}

// The whole list, page by page, painted; the memory afterwards.
void BM_ScrollWholeList(benchmark::State& state)
{
    Screen rows;
    if (!Usable(state, rows))
        return;
    const double before = ResidentMb();
    for (auto _ : state) {
        QScrollBar* bar = rows.screen->List()->verticalScrollBar();
        for (int value = 0;; value += bar->pageStep()) {
            bar->setValue(std::min(value, bar->maximum()));
            rows.Paint();
            if (value >= bar->maximum())
                break;
        }
        bar->setValue(0);
    }
    state.counters["rss_mb"] = ResidentMb();
    state.counters["rss_growth_mb"] = ResidentMb() - before;
    state.counters["peak_rss_mb"] = PeakResidentMb();
}

BENCHMARK(BM_FirstPageLoadingPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageLoaded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollWholeList)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    return cvnBenchScreens::RunOnStage(
        argc, argv, g_stage,
        {{"200 routes of 500 points: first page loading the points / with the points loaded",
          "BM_FirstPageLoadingPoints", "BM_FirstPageLoaded"}});
}

#include "RouteListBench.moc"
