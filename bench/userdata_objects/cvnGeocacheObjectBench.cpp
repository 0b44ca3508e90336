// A geocache object made from a stored text of 10, 50 and 200 KB (the store's read, the record's
// parse and the short info), and ParseGeocacheLogs of a text with 500 logs kept to 20, each
// against a bare expat parse of the same bytes with empty handlers. The ratios are printed at
// the end.
#include "CGeocachesDataManager.h"
#include "UgdsManager.h"
#include "UgdsRecords.h"
#include "cvnUdoBenchStore.h"
#include "cvnUdoBenchTexts.h"

#include "cvnBenchRatios.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

using UserDataObjects::UgdsManager;

struct Fixture : cvnUdoBenchStore {
    Fixture() : cvnUdoBenchStore("cvnGeocacheObjectBench", true)
    {
        UserDataObjects::UdoServices s;
        s.ugds = [this] { return manager.get(); };
        s.formatter = []() -> UnitFormatter* { return nullptr; };
        s.currentPosition = [](UserDataObjects::UdoPosition& p) {
            p = {11.6, 48.2, 500.0};
            return true;
        };
        s.currentAltitude = [](CCurrentPositionProvider*, const UserDataObjects::UdoPosition&) { return 500.0; };
        s.readIntSetting = [](uint32_t) -> std::optional<int> { return std::nullopt; };
        s.readTextSetting = [](uint32_t) -> std::optional<QString> { return std::nullopt; };
        s.writeTextSetting = [](uint32_t, const QString&, bool) { return true; };
        UserDataObjects::SetUdoServices(s);
        if (!ok)
            return;
        const int sizes[] = {10 * 1024, 50 * 1024, 200 * 1024};
        for (int i = 0; i < 3; ++i) {
            const QByteArray text = cvnBenchGeocacheText("GC47" + QByteArray::number(i), sizes[i] - 600, 0);
            ids[i] = manager->UpdateObject(0, UGDS_REC_GEOCACHE, text, 0);
            ok = ok && ids[i] != 0;
        }
        logs = cvnBenchGeocacheText("GC4799", 2000, 500);
        Geocaches::CreateGeocachesDataManager(data);
    }
    ~Fixture() { UserDataObjects::SetUdoServices({}); }
    UgdsManager::UgdsID_t ids[3] = {};
    QByteArray logs;
    Geocaches::IGeocachesDataManagerPtr data;
};

Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

void BM_CacheObject(benchmark::State& state)
{
    Fixture& data = Data();
    if (!data.ok) {
        state.SkipWithError("the store did not start or take the caches");
        return;
    }
    const UgdsManager::UgdsID_t id = data.ids[state.range(0)];
    const qsizetype bytes = data.manager->ReadObjectText(id, UGDS_REC_GEOCACHE).size();
    for (auto _ : state) {
        Geocaches::IGeocachePtr cache = data.data->GetObject(id);
        if (!cache || cache->GetName().isEmpty())
            state.SkipWithError("no cache");
        benchmark::DoNotOptimize(cache);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_ExpatCache(benchmark::State& state)
{
    Fixture& data = Data();
    if (!data.ok) {
        state.SkipWithError("the store did not start or take the caches");
        return;
    }
    cvnBenchExpatParse(state, data.manager->ReadObjectText(data.ids[state.range(0)], UGDS_REC_GEOCACHE));
}

void BM_ParseLogs500Limit20(benchmark::State& state)
{
    const QByteArray& text = Data().logs;
    for (auto _ : state) {
        std::unique_ptr<GeocacheLogList> logs = ParseGeocacheLogs(text, 20, 0xFFFFFFFFu);
        if (!logs || logs->size() != 20)
            state.SkipWithError("not 20 logs");
        benchmark::DoNotOptimize(logs);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_ExpatLogs500(benchmark::State& state) { cvnBenchExpatParse(state, Data().logs); }

BENCHMARK(BM_CacheObject)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExpatCache)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseLogs500Limit20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExpatLogs500)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"cache object / expat, 10 KB", "BM_CacheObject/0", "BM_ExpatCache/0"},
                                       {"cache object / expat, 50 KB", "BM_CacheObject/1", "BM_ExpatCache/1"},
                                       {"cache object / expat, 200 KB", "BM_CacheObject/2", "BM_ExpatCache/2"},
                                       {"ParseGeocacheLogs(500, limit 20) / expat", "BM_ParseLogs500Limit20",
                                        "BM_ExpatLogs500"}});
}
