// KML shapes: registering a KML file of 10 000 placemarks and one 50 000-point polygon against
// ogr2ogr reading the same file into CSV (process start included; ratio printed at the end),
// storing the polygon alone (cutting and coarser levels included) and one redraw of a
// 50 000-point line and that polygon at a scale for each level of detail. ogr2ogr comes with
// gdal-bin (scripts/packages.txt).
#include "UGDS.h"
#include "UgdsKmlShapes.h"
#include "UgdsTrackStore.h"
#include "cvnHost.h"

#include "cvnBenchRatios.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kPoints = 50000;

std::vector<uint32_t> Path(bool closed)
{
    std::vector<uint32_t> out;
    double lat = 46.5, lon = 7.5, heading = 0.0;
    uint32_t state = 12345;
    for (uint32_t i = 0; i < kPoints; ++i) {
        UgdsStorePoint_t p;
        if (closed) {
            const double a = 2 * M_PI * i / kPoints;
            const double r = 0.5 * (1 + 0.2 * std::sin(7 * a) + ((state >> 16) % 100) / 5000.0);
            out.push_back(UgdsApi::LonToStoreUnits(p, 7.5 + r * std::cos(a)));
            out.push_back(UgdsApi::LatToStoreUnits(p, 46.5 + r * std::sin(a)));
        } else {
            out.push_back(UgdsApi::LonToStoreUnits(p, lon));
            out.push_back(UgdsApi::LatToStoreUnits(p, lat));
            heading += ((state >> 16) % 1000 - 500) / 1000.0 * 0.3;
            lat += 6.0 * std::cos(heading) / 111120.0;
            lon += 6.0 * std::sin(heading) / 76000.0;
        }
        state = state * 1664525u + 1013904223u;
    }
    return out;
}

struct Fixture {
    Fixture()
    {
        const std::string name = "cvnUgdsKmlShapeBench." + std::to_string(::getpid());
        root = (std::filesystem::temp_directory_path() / name).string();
        std::filesystem::create_directories(root + "/HDD/USR/POI");
        cvnHost::SetDeviceRoot(root);
        cvnHost::SetDebugSink([](std::u16string_view) {});
        UgdsSetWriteBackTiming({5, 3600 * 1000});
        params.binFile = u"\\HDD\\USR\\UGDS.BIN";
        params.mountedStorages = 1;
        params.heapSize = 64u << 20;
        params.cacheSlots = 256;
        ok = api.Create() == 1 && api.Init(params) == 1;
        UGDS& engine = *api.Engine();
        ok = ok && engine.StartSession() == 1;
        file = ok ? engine.Strips().XmlSlotAlloc() : 0;
        if (file != 0) {
            UgdsXmlSlotAccess access(engine, file, true);
            const std::u16string path = u"\\HDD\\USR\\POI\\bench.kml";
            std::memset(access.Data(), 0, UgdsXmlSlotAccess::kSlotBytes);
            std::memcpy(access.Data() + UgdsXmlSlotAccess::kPathOffset, path.c_str(), 2 * path.size());
            access.MarkChanged();
        }
        KmlShapeHeader h;
        h.textWord = file << 20;
        const std::vector<uint32_t> line = Path(false);
        ok = ok && file != 0 && KMAP_AddPolyline1(engine, h, line.data(), kPoints) == 1;
        ok = ok && engine.EndSession() == 1;
        ok = ok && UGDS_SetFileSelection(engine, u"\\HDD\\USR\\POI\\bench.kml") == 1;
        polygon = Path(true);
        std::ofstream kml(root + "/HDD/USR/POI/register.kml");
        kml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>"
               "<Folder><name>Points</name>";
        for (int i = 0; i < 10000; ++i)
            kml << "<Placemark><name>p" << i << "</name><Point><coordinates>" << 7 + i * 1e-4 << "," << 46 + (i % 100) * 1e-3
                << "</coordinates></Point></Placemark>";
        kml << "</Folder><Folder><name>Areas</name><Placemark><name>area</name><Polygon><outerBoundaryIs><LinearRing>"
               "<coordinates>";
        for (uint32_t i = 0; i < kPoints; ++i)
            kml << UgdsApi::StoreUnitsToLon(polygon[2 * i]) << "," << UgdsApi::StoreUnitsToLat(polygon[2 * i + 1]) << " ";
        kml << "</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark></Folder></Document></kml>";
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
    bool ok = false;
    uint32_t file = 0;
    bool polygonStored = false;
    std::vector<uint32_t> polygon;
    UgdsInitParams_t params;
    UgdsApi api;
};

Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

void BM_StorePolygon(benchmark::State& state)
{
    Fixture& data = Data();
    UGDS& engine = *data.api.Engine();
    for (auto _ : state) {
        KmlShapeHeader h;
        h.textWord = data.file << 20;
        UgdsTrackSession session(engine);
        const bool stored = data.ok && UGDS_PolygonAdd(engine, h, data.polygon.data(), kPoints) == 1;
        if (session.End() != 1 || !stored) {
            state.SkipWithError("the polygon was not stored");
            break;
        }
        data.polygonStored = true;
    }
}
BENCHMARK(BM_StorePolygon)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RegisterKml(benchmark::State& state)
{
    Fixture& data = Data();
    UGDS& engine = *data.api.Engine();
    for (auto _ : state) {
        const int made = data.ok ? PTHI_SwallowCustomPoiFile(engine, u"\\HDD\\USR\\POI\\register.kml", 0) : -1;
        if (made < 10000) {
            state.SkipWithError("the file was not registered");
            break;
        }
        state.PauseTiming();
        const uint32_t slot = engine.Strips().XmlSlotFind(u"\\HDD\\USR\\POI\\register.kml");
        engine.StartSession();
        PTHI_DropCustomPoiFile(engine, slot);
        engine.Strips().XmlSlotFree(slot);
        engine.EndSession();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RegisterKml)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Ogr2ogrReadsKml(benchmark::State& state)
{
    Fixture& data = Data();
    const std::string command = "ogr2ogr -f CSV -lco GEOMETRY=AS_WKT '" + data.root + "/csv' '" + data.root +
                                "/HDD/USR/POI/register.kml' >/dev/null 2>&1";
    for (auto _ : state) {
        std::filesystem::remove_all(data.root + "/csv");
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ogr2ogr failed");
            break;
        }
    }
}
BENCHMARK(BM_Ogr2ogrReadsKml)->Unit(benchmark::kMillisecond)->Iterations(5);

// One redraw of the whole area at a scale whose threshold selects level k (0: all points).
void BM_MapSearch(benchmark::State& state, UGDS_Object_e kind)
{
    Fixture& data = Data();
    static const double scales[] = {0, 61, 781, 4601, 19201, 120001, 780001};
    const double scale = scales[state.range(0)];
    if (!data.ok || (kind == UGDS_Object_e::Polygon && !data.polygonStored)) {
        state.SkipWithError("nothing stored");
        return;
    }
    UGDS& engine = *data.api.Engine();
    int64_t points = 0;
    for (auto _ : state) {
        KMAP_BeginSearch(engine, kind, 6.5, 48, 9, 45.5, scale);
        const uint32_t* run = nullptr;
        const uint8_t* outline = nullptr;
        while (const uint32_t n = static_cast<uint32_t>(KMAP_GetNextBlock(engine, &run, &outline, nullptr))) {
            points += n;
            benchmark::DoNotOptimize(run);
        }
        KMAP_EndSearch(engine);
    }
    const double perRedraw = static_cast<double>(points) / std::max<int64_t>(state.iterations(), 1);
    state.counters["points"] = benchmark::Counter(perRedraw);
}
BENCHMARK_CAPTURE(BM_MapSearch, polyline, UGDS_Object_e::Polyline)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MapSearch, polygon, UGDS_Object_e::Polygon)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv, {
        {"register KML / ogr2ogr reads it", "BM_RegisterKml", "BM_Ogr2ogrReadsKml"},
    });
}
