// Saving an active track of 50 000 points as a saved track (its scales and its GPX file)
// against gpsbabel writing a GPX file of the same points from a table, and the map search of
// that track at each scale (one redraw: begin, every run, end). The ratio save / gpsbabel is
// printed at the end. gpsbabel is needed at run time (scripts/packages.txt installs it).
#include "UGDS.h"
#include "UgdsActiveTrack.h"
#include "UgdsTrackFiles.h"
#include "UgdsTrackSearch.h"
#include "UgdsTrackStore.h"
#include "cvnGpsTime.h"
#include "cvnHost.h"

#include "cvnBenchRatios.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr uint32_t kPoints = 50000;
constexpr char kInfo[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"Corvana\" "
    "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n  <trk>\r\n    <name>Bench</name>\r\n</trk>\r\n</gpx>";

struct Fixture {
    Fixture()
    {
        root = (std::filesystem::temp_directory_path() / ("cvnUgdsTrackBench." + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(root + "/HDD/USR/TRK");
        cvnHost::SetDeviceRoot(root);
        cvnHost::SetDebugSink([](std::u16string_view) {});
        UgdsSetWriteBackTiming({5, 3600 * 1000});
        paths = u"TrkFolder: \"*.gpx\",\r\n  \"\\HDD\\USR\\TRK\\\", 0\r\n  \"\\SDMMC\\USR\\TRK\\\", 1\r\n";
        params.binFile = u"\\HDD\\USR\\UGDS.BIN";
        params.activeTrackFile = u"\\HDD\\Tracks\\Corvana_ActiveTrack.dat";
        params.activeTrackMediaList = u"\\HDD\\Tracks\\ActiveTrackMediaList.xml";
        params.mutablePaths = paths.c_str();
        params.mountedStorages = 1;
        params.heapSize = 64u << 20;
        params.cacheSlots = 256;
        ok = api.Create() == 1 && api.Init(params) == 1;
        std::ofstream csv(root + "/points.csv");
        csv << "lat,lon,alt,utc_d,utc_t\n";
        double lat = 46.5, lon = 7.5, heading = 0.0;
        uint32_t state = 12345;
        for (uint32_t i = 0; ok && i < kPoints; ++i) {
            UgdsStorePoint_t p;
            UgdsApi::LatToStoreUnits(p, lat);
            UgdsApi::LonToStoreUnits(p, lon);
            const double elevation = 500.0 + 50.0 * std::sin(i * 0.001);
            const TrackPoint point{p.lon, p.lat, 1000000000 + i, static_cast<int32_t>(elevation * 256) << 8};
            ok = TRK_AddActivePoint(*api.Engine(), point) == 1;
            char time[24];
            cvnFormatGpsTimeIso(point.time, time);
            char line[128];
            std::snprintf(line, sizeof line, "%.6f,%.6f,%.6f,%.10s,%.8s\n", UgdsApi::StoreUnitsToLat(p.lat),
                          UgdsApi::StoreUnitsToLon(p.lon), elevation, time, time + 11);
            csv << line;
            state = state * 1664525u + 1013904223u;
            heading += ((state >> 16) % 1000 - 500) / 1000.0 * 0.3;
            lat += 6.0 * std::cos(heading) / 111120.0;
            lon += 6.0 * std::sin(heading) / 76000.0;
        }
    }
    ~Fixture()
    {
        api.DeInit();
        UgdsSetWriteBackTiming({});
        cvnHost::SetDebugSink({});
        cvnHost::SetDeviceRoot("");
        std::filesystem::remove_all(root);
    }
    std::string root;
    std::u16string paths;
    bool ok = false;
    uint32_t saved = 0;
    UgdsInitParams_t params;
    UgdsApi api;
};

Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

void BM_SaveActiveTrack(benchmark::State& state)
{
    Fixture& data = Data();
    for (auto _ : state) {
        const uint32_t id = data.ok ? TRK_SaveActiveTrack(*data.api.Engine(), kInfo, u"Bench.gpx", nullptr, false) : 0;
        if (id == 0) {
            state.SkipWithError("the save failed");
            break;
        }
        data.saved = id;
    }
}
BENCHMARK(BM_SaveActiveTrack)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GpsbabelWritesGpx(benchmark::State& state)
{
    Fixture& data = Data();
    const std::string command = "gpsbabel -t -i unicsv -f '" + data.root + "/points.csv' -x transform,trk=wpt -o gpx -F '" +
                                data.root + "/babel.gpx' >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("gpsbabel failed (is it installed?)");
            break;
        }
    }
}
BENCHMARK(BM_GpsbabelWritesGpx)->Unit(benchmark::kMillisecond)->Iterations(5);

// One redraw of the whole saved track at a zoom whose scale value selects scale k.
void BM_MapSearch(benchmark::State& state)
{
    Fixture& data = Data();
    static const double zooms[] = {10, 100, 1000, 5000, 20000, 150000, 1e6};
    const double zoom = zooms[state.range(0)];
    if (data.saved == 0) {
        state.SkipWithError("no saved track (run the save first)");
        return;
    }
    TrackHeader h;
    TRKI_ReadHeader(*data.api.Engine(), data.saved, h, false);
    const double north = UgdsApi::StoreUnitsToLat(h.minPt[1]), south = UgdsApi::StoreUnitsToLat(h.maxPt[1]);
    const double west = UgdsApi::StoreUnitsToLon(h.minPt[0]), east = UgdsApi::StoreUnitsToLon(h.maxPt[0]);
    int64_t points = 0;
    for (auto _ : state) {
        UGDS& engine = *data.api.Engine();
        TRK_BeginSearchPassive(engine, west, north, east, south, zoom, false, data.saved, false);
        uint32_t id = 0;
        while (TRK_GetNextTrackPassive(engine, nullptr, nullptr, &id)) {
            const uint32_t* run = nullptr;
            while (int n = TRK_GetNextBlockPassive(engine, &run, nullptr)) {
                points += n;
                benchmark::DoNotOptimize(run);
            }
        }
        TRK_EndSearchPassive(engine);
    }
    state.counters["points"] = benchmark::Counter(static_cast<double>(points) / std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_MapSearch)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv, {
        {"save active track / gpsbabel writes the GPX", "BM_SaveActiveTrack", "BM_GpsbabelWritesGpx"},
    });
}
