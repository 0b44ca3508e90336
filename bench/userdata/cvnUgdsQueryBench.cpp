// Queries over 10 000 geocaches: nearest first through the cell walk against a sort of all
// distances (the ratio is printed at the end), a name range, the status and size filters, and
// the ordered intersection of a candidate list with a strip on both sides of its 128-entry
// switch from the linear to the binary search.
#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsNearest.h"
#include "UgdsPointIndex.h"
#include "UgdsQueryExec.h"
#include "UgdsSortedList.h"
#include "cvnHost.h"

#include "cvnBenchRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kCaches = 10000;
constexpr double kRefLat = 48.1, kRefLon = 11.6;

struct Store {
    Store()
    {
        root = (std::filesystem::temp_directory_path() / ("cvnUgdsQueryBench." + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(root + "/HDD/USR/GC");
        cvnHost::SetDeviceRoot(root);
        UgdsSetWriteBackTiming({5, 3600 * 1000});
        UgdsInitParams_t params;
        params.binFile = u"\\HDD\\USR\\UGDS.BIN";
        params.maxGeocaches = 2 * kCaches;
        params.mountedStorages = 1;
        api.Create();
        if (api.Init(params) != 1)
            std::abort();
        UGDS& engine = *api.Engine();
        engine.StartSession();
        const uint32_t slot = engine.Strips().XmlSlotAlloc();
        {
            UgdsXmlSlotAccess access(engine, slot, true);
            std::memset(access.Data(), 0, UgdsXmlSlotAccess::kSlotBytes);
            const std::u16string path = u"\\HDD\\USR\\GC\\all.gpx";
            std::memcpy(access.Data() + UgdsXmlSlotAccess::kPathOffset, path.c_str(), 2 * path.size());
            access.MarkChanged();
        }
        std::mt19937 random(11);
        std::uniform_real_distribution<double> lat(35, 60), lon(-10, 30);
        std::uniform_int_distribution<int> letter(0, 25), status(0, 3), attribute(0, 8), size(0, 6);
        constexpr uint32_t kStates[] = {0, 0x2000, 0x4000, 0x8000};
        std::vector<PointRecord> records(kCaches);
        for (int i = 0; i < kCaches; ++i) {
            PointRecord& r = records[static_cast<size_t>(i)];
            UgdsStorePoint_t p;
            r.cp.lon = UgdsApi::LonToStoreUnits(p, lon(random));
            r.cp.lat = UgdsApi::LatToStoreUnits(p, lat(random));
            r.cp.id = UGDS_MakeId(0, UGDS_Object_e::Geocache);
            for (int k = 0; k < 8; ++k)
                r.cp.name[k] = static_cast<char16_t>(u'a' + letter(random));
            const std::string code = "GC" + std::to_string(100000 + i);
            for (size_t k = 0; k < code.size(); ++k)
                r.kind.geocache.code[k] = static_cast<char16_t>(code[k]);
            const uint32_t attributes = static_cast<uint32_t>(attribute(random) + 9 * attribute(random) + 81 * size(random));
            r.cp.flags = kStates[status(random)] | attributes << UgdsCpState::kAttributesShift;
            r.cp.symbol = static_cast<uint16_t>(1 + i % 5);
            r.time = static_cast<uint32_t>(1000 + i);
            r.location = slot << 20 | 100;
        }
        if (Point_IndexCPEverywhere(engine, records.data(), kCaches) != kCaches)
            std::abort();
        engine.EndSession();
        for (const PointRecord& r : records)
            spots.push_back({r.cp.lon, r.cp.lat, r.cp.id});
    }
    ~Store()
    {
        api.DeInit();
        cvnHost::SetDeviceRoot("");
        std::filesystem::remove_all(root);
    }
    struct Spot {
        uint32_t lon, lat, id;
    };
    std::string root;
    UgdsApi api;
    std::vector<Spot> spots;
};

Store& TheStore()
{
    static Store store;
    return store;
}

void RunQuery(benchmark::State& state, const char16_t* text)
{
    Store& store = TheStore();
    for (auto _ : state) {
        const UgdsQueryResult* result = store.api.Query(text);
        if (result == nullptr)
            std::abort();
        benchmark::DoNotOptimize(result->ids[0]);
        store.api.FreeQueryResult();
    }
}

void BM_NearestCellWalk(benchmark::State& state)
{
    RunQuery(state, u"SEARCH(GEOCACHES),SORT_BY(NEAREST(48.1,11.6))");
}

void BM_NearestSortOfAllDistances(benchmark::State& state)
{
    Store& store = TheStore();
    UgdsStorePoint_t p;
    const uint32_t lon = UgdsApi::LonToStoreUnits(p, kRefLon), lat = UgdsApi::LatToStoreUnits(p, kRefLat);
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (auto _ : state) {
        pairs.clear();
        for (const Store::Spot& s : store.spots)
            pairs.emplace_back(UGDS_StoreDistance(lon, lat, s.lon, s.lat), s.id);
        std::sort(pairs.begin(), pairs.end());
        benchmark::DoNotOptimize(pairs.data());
    }
}

void BM_NameRange(benchmark::State& state) { RunQuery(state, u"SEARCH(GEOCACHES),SORT_BY(NAME),NAME(\"ab\")"); }
void BM_StatusFilter(benchmark::State& state)
{
    RunQuery(state, u"SEARCH(GEOCACHES),SORT_BY(NAME),STATUS(found|not_found)");
}
void BM_SizeFilter(benchmark::State& state) { RunQuery(state, u"SEARCH(GEOCACHES),SORT_BY(DATE),SIZE(micro|small)"); }

// A candidate list of that many identifiers ordered by the name strip.
void BM_OrderBy(benchmark::State& state)
{
    Store& store = TheStore();
    UGDS& engine = *store.api.Engine();
    const int count = static_cast<int>(state.range(0));
    std::vector<uint32_t> strip(static_cast<size_t>(engine.Strips().StripGetLength(35)));
    engine.Strips().StripCopyOut(35, strip.data());
    std::vector<uint32_t> candidates;
    for (int i = 0; i < count; ++i)
        candidates.push_back(store.spots[static_cast<size_t>(i) * store.spots.size() / static_cast<size_t>(count)].id);
    std::sort(candidates.begin(), candidates.end());
    std::vector<uint32_t> out(candidates.size());
    for (auto _ : state) {
        const int n = UgdsLists::OrderBy(strip.data(), static_cast<int>(strip.size()), candidates.data(), count,
                                         out.data());
        if (n != count)
            std::abort();
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_NearestCellWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearestSortOfAllDistances)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameRange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatusFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SizeFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderBy)->Arg(100)->Arg(128)->Arg(129)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv, {{"nearest: cell walk / sort of all distances", "BM_NearestCellWalk",
                                                    "BM_NearestSortOfAllDistances"}});
}
