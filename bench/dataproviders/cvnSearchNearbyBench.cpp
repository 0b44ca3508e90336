// Time to the first GetCount of the search-nearby provider with 10,000 waypoints and 1,000
// tracks in the store (nearest-first queries, one position read per merged entry) against
// reading every entry's position, measuring it and sorting all by distance. The data managers
// are the tests' store-backed double. Prints the ratio.
#include "SearchNearByDataProvider.h"
#include "SearchNearbyTestDoubles.h"

#include "UgdsPointIndex.h"
#include "cvnBenchRatios.h"
#include "cvnGeodesy.h"
#include "cvnHost.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWaypoints = 10000;
constexpr int kTracks = 1000;
constexpr double kLat = 47.25, kLon = 8.75;

struct Store {
    Store()
    {
        root = (std::filesystem::temp_directory_path() / ("cvnSearchNearbyBench." + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(root + "/HDD/USR");
        std::filesystem::create_directories(root + "/HDD/Tracks");
        cvnHost::SetDeviceRoot(root);
        UgdsSetWriteBackTiming({5, 3600 * 1000});
        UgdsInitParams_t params;
        params.binFile = u"\\HDD\\USR\\UGDS.BIN";
        params.activeTrackFile = u"\\HDD\\Tracks\\Corvana_ActiveTrack.dat";
        params.maxWaypoints = 2 * kWaypoints;
        params.trackSlots = kTracks + 10;
        params.mountedStorages = 1;
        api.Create();
        if (api.Init(params) != 1)
            std::abort();
        UGDS& engine = *api.Engine();
        std::mt19937 random(5);
        std::uniform_real_distribution<double> lat(kLat - 1, kLat + 1), lon(kLon - 1.5, kLon + 1.5);
        std::vector<PointRecord> records(kWaypoints);
        UgdsStorePoint_t p;
        for (int i = 0; i < kWaypoints; ++i) {
            PointRecord& r = records[static_cast<size_t>(i)];
            r.cp.lon = UgdsApi::LonToStoreUnits(p, lon(random));
            r.cp.lat = UgdsApi::LatToStoreUnits(p, lat(random));
            r.cp.id = UGDS_MakeId(0, UGDS_Object_e::Waypoint);
            const std::string name = "W" + std::to_string(i);
            for (size_t k = 0; k < name.size(); ++k)
                r.cp.name[k] = static_cast<char16_t>(name[k]);
        }
        engine.StartSession();
        if (Point_IndexCPEverywhere(engine, records.data(), kWaypoints) != kWaypoints)
            std::abort();
        engine.EndSession();
        for (int i = 0; i < kTracks; ++i) {
            UgdsTrackSession session(engine);
            const uint32_t id = TRKI_NewTrackID(engine);
            TrackPoint points[2];
            const double centreLon = lon(random), centreLat = lat(random);
            points[0].lon = UgdsApi::LonToStoreUnits(p, centreLon - 0.01);
            points[1].lon = UgdsApi::LonToStoreUnits(p, centreLon + 0.01);
            points[0].lat = points[1].lat = UgdsApi::LatToStoreUnits(p, centreLat);
            points[0].time = 1000;
            points[1].time = 1001;
            TrackHeader h;
            if (id == 0 || TRKI_UpdateBin(engine, h, points, 2) != 1 || TRKI_WriteHeader(engine, id, h, false) != 1)
                std::abort();
            session.End();
        }
        managers = std::make_shared<searchnearbytest::StoreManagers>(api);
        SearchNearby::SetUserDataManagersMaker([this] { return managers; });
    }
    ~Store()
    {
        SearchNearby::SetUserDataManagersMaker({});
        managers.reset();
        api.DeInit();
        std::filesystem::remove_all(root);
    }

    std::string root;
    UgdsApi api;
    std::shared_ptr<searchnearbytest::StoreManagers> managers;
};

Store& TheStore()
{
    static Store store;
    return store;
}

void BM_FirstGetCount(benchmark::State& state)
{
    TheStore();
    for (auto _ : state) {
        SearchNearByDataProvider provider;
        for (int kind = 0; kind < SearchNearby::kKindCount; ++kind)
            provider.SetKindSelected(kind, kind == SearchNearby::kWaypoints || kind == SearchNearby::kTracks);
        provider.SetPosition(kLon, kLat);
        if (provider.GetCount() != SearchNearByDataProvider::kWantedCount)
            std::abort();
        benchmark::DoNotOptimize(provider.GetEntryDistance(49));
    }
}

void BM_ReadAndSortEveryEntry(benchmark::State& state)
{
    Store& store = TheStore();
    struct Entry {
        int32_t metres;
        UgdsManager::UgdsID_t id;
    };
    for (auto _ : state) {
        std::vector<Entry> all;
        auto waypoints = store.managers->Query(SearchNearby::kWaypoints, "SEARCH(WAYPOINTS),SORT_BY(NAME)");
        auto tracks = store.managers->QueryTracks("SEARCH(TRACKS),SORT_BY(NAME)");
        if (!waypoints || !tracks)
            std::abort();
        for (int i = 0; i < waypoints->Count(); ++i) {
            UgdsStorePoint_t raw;
            if (store.managers->GetObjectShortInfo(waypoints->ObjectId(i), raw)) {
                const double m = cvnGeoInverse(kLat, kLon, UgdsApi::StoreUnitsToLat(raw.lat),
                                               UgdsApi::StoreUnitsToLon(raw.lon), nullptr, nullptr, 0);
                all.push_back({static_cast<int32_t>(m), waypoints->ObjectId(i)});
            }
        }
        for (int i = 0; i < tracks->Count(); ++i) {
            SearchNearby::GeoBox box;
            if (store.managers->GetTrackBox(tracks->ObjectId(i), box)) {
                const double m = cvnGeoInverse(kLat, kLon, (box.latitude1 + box.latitude2) / 2,
                                               (box.longitude1 + box.longitude2) / 2, nullptr, nullptr, 0);
                all.push_back({static_cast<int32_t>(m), tracks->ObjectId(i)});
            }
        }
        std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.metres < b.metres; });
        all.resize(std::min<size_t>(all.size(), SearchNearByDataProvider::kWantedCount));
        benchmark::DoNotOptimize(all.data());
    }
}

BENCHMARK(BM_FirstGetCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndSortEveryEntry)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"first GetCount / read and sort every entry", "BM_FirstGetCount",
                                        "BM_ReadAndSortEveryEntry"}});
}
