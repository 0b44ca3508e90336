// A 16-row scroll of a list of 10 000 stored waypoints: cold (a new list, whose first read runs
// the query and makes each row's object) and warm (the rows in the list's cache), against
// reading the same 16 rows' short infos from the store. Ratios printed at the end.
#include "CWaypointsDataManager.h"
#include "UgdsManager.h"
#include "UgdsPointRecord.h"
#include "cvnUdoBenchStore.h"

#include "cvnBenchRatios.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>


namespace {

using UserDataObjects::UgdsManager;

constexpr int kWaypoints = 10000;
constexpr int kRows = 16;
constexpr int kFirstRow = 5000;
const QString kQuery = QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),NO_CHILD_WPTS");

struct Fixture : cvnUdoBenchStore {
    Fixture() : cvnUdoBenchStore("cvnWaypointListBench", true)
    {
        for (int i = 0; ok && i < kWaypoints; ++i) {
            const QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\"><wpt lat=\"" +
                                    QByteArray::number(46.0 + (i % 100) * 0.01) + "\" lon=\"" +
                                    QByteArray::number(7.0 + (i / 100) * 0.01) + "\"><ele>500</ele><name>WP" +
                                    QByteArray::number(i).rightJustified(5, '0') +
                                    "</name><sym>Flag</sym></wpt></gpx>";
            ok = manager->UpdateObject(0, 1, text, 0) != 0;
        }
        if (ok) {
            Waypoints::CreateWaypointsDataManager(data);
            ok = manager->Search(kQuery, ids) && ids.size() == kWaypoints;
        }
    }
    Waypoints::IWaypointsDataManagerPtr data;  // goes before the store it reads
    QVector<UgdsManager::UgdsID_t> ids;
};

Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

void ShowRows(benchmark::State& state, Waypoints::IWaypointList& list)
{
    for (int row = kFirstRow; row < kFirstRow + kRows; ++row) {
        const Waypoints::IWaypointPtr item = list.GetItem(row);
        if (!item) {
            state.SkipWithError("a row has no object");
            return;
        }
        benchmark::DoNotOptimize(item->GetName());
        benchmark::DoNotOptimize(item->GetPosition());
    }
}

void BM_ScrollCold(benchmark::State& state)
{
    Fixture& data = Data();
    if (!data.ok) {
        state.SkipWithError("the store did not start or take the waypoints");
        return;
    }
    for (auto _ : state) {
        const Waypoints::IWaypointListPtr list = data.data->CreateList(kQuery);
        ShowRows(state, *list);
    }
}

void BM_ScrollWarm(benchmark::State& state)
{
    Fixture& data = Data();
    if (!data.ok) {
        state.SkipWithError("the store did not start or take the waypoints");
        return;
    }
    const Waypoints::IWaypointListPtr list = data.data->CreateList(kQuery);
    ShowRows(state, *list);
    for (auto _ : state)
        ShowRows(state, *list);
}

void BM_ShortInfos(benchmark::State& state)
{
    Fixture& data = Data();
    if (!data.ok) {
        state.SkipWithError("the store did not start or take the waypoints");
        return;
    }
    for (auto _ : state) {
        for (int row = kFirstRow; row < kFirstRow + kRows; ++row) {
            UgdsCellPoint info;
            if (!data.manager->GetObjectShortInfo(data.ids[row], info))
                state.SkipWithError("no short info");
            benchmark::DoNotOptimize(info);
        }
    }
}

BENCHMARK(BM_ScrollCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShortInfos)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"cold scroll / short infos", "BM_ScrollCold", "BM_ShortInfos"},
                                       {"warm scroll / short infos", "BM_ScrollWarm", "BM_ShortInfos"}});
}
