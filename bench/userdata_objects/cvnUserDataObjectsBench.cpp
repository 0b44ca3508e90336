// ReadObject (the store's read, the copy under the text lock and the record's parse of every
// field) of a 1 KB waypoint and of a 200 KB geocache with its logs, against a bare expat parse
// of the same bytes with empty handlers. The ratios ReadObject / expat are printed at the end.
#include "UgdsManager.h"
#include "cvnUdoBenchStore.h"
#include "cvnUdoBenchTexts.h"

#include "cvnBenchRatios.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using UserDataObjects::UgdsManager;

constexpr uint32_t kAll = 0xFFFFFFFFu;

QByteArray Waypoint()
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\"><wpt lat=\"48.137\" "
                      "lon=\"11.575\"><ele>519.5</ele><time>2024-05-01T10:20:30Z</time><name>Marienplatz</name>"
                      "<cmt>Meeting point</cmt><desc>";
    while (text.size() < 900)
        text += "In front of the old town hall, by the column. ";
    text += "</desc><sym>Flag</sym><type>user</type><extensions><cvn:extensions "
            "xmlns:cvn=\"http://www.corvana.com/cvnext/0/2\"><cvn:favorite>1</cvn:favorite></cvn:extensions>"
            "</extensions></wpt></gpx>";
    return text;
}

struct Fixture : cvnUdoBenchStore {
    Fixture() : cvnUdoBenchStore("cvnUserDataObjectsBench")
    {
        if (ok) {
            waypoint = manager->UpdateObject(0, 1, Waypoint(), 0);
            geocache = manager->UpdateObject(0, 2, cvnBenchGeocacheText("GC4711", 40000, 0, 200000), 0);
            ok = waypoint != 0 && geocache != 0;
        }
    }
    UgdsManager::UgdsID_t waypoint = 0;
    UgdsManager::UgdsID_t geocache = 0;
};

Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

void ReadObject(benchmark::State& state, bool cache)
{
    Fixture& data = Data();
    if (!data.ok) {
        state.SkipWithError("the store did not start or take the objects");
        return;
    }
    const UgdsManager::UgdsID_t id = cache ? data.geocache : data.waypoint;
    const int type = cache ? 2 : 1;
    const qsizetype bytes = data.manager->ReadObjectText(id, type).size();
    for (auto _ : state) {
        uint32_t mask = kAll;
        std::unique_ptr<UgdsXmlRecord> record = data.manager->ReadObject(id, type, mask);
        if (!record || mask == 0)
            state.SkipWithError("no record");
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void ExpatParse(benchmark::State& state, bool cache)
{
    Fixture& data = Data();
    if (!data.ok) {
        state.SkipWithError("the store did not start or take the objects");
        return;
    }
    cvnBenchExpatParse(state, data.manager->ReadObjectText(cache ? data.geocache : data.waypoint, cache ? 2 : 1));
}

void BM_ReadObjectWaypoint1K(benchmark::State& state) { ReadObject(state, false); }
void BM_ExpatWaypoint1K(benchmark::State& state) { ExpatParse(state, false); }
void BM_ReadObjectGeocache200K(benchmark::State& state) { ReadObject(state, true); }
void BM_ExpatGeocache200K(benchmark::State& state) { ExpatParse(state, true); }
BENCHMARK(BM_ReadObjectWaypoint1K)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExpatWaypoint1K)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadObjectGeocache200K)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExpatGeocache200K)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"ReadObject / expat, 1 KB waypoint", "BM_ReadObjectWaypoint1K",
                                        "BM_ExpatWaypoint1K"},
                                       {"ReadObject / expat, 200 KB geocache", "BM_ReadObjectGeocache200K",
                                        "BM_ExpatGeocache200K"}});
}
