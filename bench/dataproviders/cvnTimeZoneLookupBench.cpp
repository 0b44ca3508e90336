// The time-zone lookup: lookups per second on 400 zones with rings of 100 to 50,000 points,
// against Shapely on the same rings (figures stored by time_zone_shapely.py, which makes the
// same zones and positions with the same generator; keep the two in step), and in the same run
// against GEOS, the engine under Shapely, doing Shapely's lookup through its C API: the boxes,
// then contains on each candidate, plain and prepared (points and preparations made before the
// clock). The time ratios against GEOS come from this run; the Shapely ones from its figures.
//
// A lookup is one position set and its offset asked: the boxes of all records, then the
// crossing test and the nearest vertex over each candidate's points, read in place from the
// mapped file. Two position sets: 1,000 over the whole grid, and 1,000 in the boxes of the
// 50,000-point rings. Heap allocations per lookup are counted around the timed loop; the
// lookup keeps no copy of any ring, so its memory is bounded by the largest ring (in fact by a
// few words), the file itself being mapped.
#include "CTimeZoneDatabase.h"
#include "CTimeZoneFileWriter.h"
#include "cvnBenchAllocations.h"
#include "cvnHost.h"

#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

#include "TimeZoneShapely.inc"

using cvnProviderTesting::CTimeZoneFileWriter;
using cvnProviderTesting::TimeZonePoint;
using cvnProviderTesting::TimeZoneRecord;

constexpr int kZones = 400;
constexpr int kGrid = 20;
constexpr int kLargestRing = 50000;
constexpr int kPositions = 1000;

class Random {
public:
    double Next()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(m_state >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    uint64_t m_state = 0x2009032920091025ull;
};

struct Position {
    int32_t longitude, latitude;
};

struct Fixture {
    std::string root;
    std::vector<Position> uniform;
    std::vector<Position> largest;
    size_t fileBytes = 0;
    size_t largestRingBytes = 0;
    std::vector<TimeZoneRecord> zones;
};

Fixture* g_fixture = nullptr;

Fixture& Data()
{
    static Fixture* fixture = [] {
        auto* f = new Fixture;
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnTimeZoneBench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        f->root = pattern;
        cvnHost::SetDeviceRoot(f->root);

        Random rng;
        std::vector<TimeZoneRecord> zones;
        for (int z = 0; z < kZones; ++z) {
            const int row = z / kGrid;
            const int col = z % kGrid;
            const double lat = -57.0 + 6.0 * row;
            const double lon = -171.0 + 18.0 * col;
            const int n = z % 40 == 10 ? kLargestRing : 100 + static_cast<int>(rng.Next() * 4900);
            TimeZoneRecord zone;
            zone.offsetHours = col - 10;
            for (int k = 0; k < n; ++k) {
                const double a = 2.0 * 3.141592653589793 * k / n;
                const double s = 0.55 + 0.45 * rng.Next();
                zone.ring.push_back(TimeZonePoint{static_cast<float>(lat + 4.0 * s * std::sin(a)),
                                                  static_cast<float>(lon + 12.0 * s * std::cos(a))});
            }
            f->largestRingBytes = std::max(f->largestRingBytes, zone.ring.size() * CTimeZoneFileWriter::kPointSize);
            zones.push_back(std::move(zone));
        }
        for (int i = 0; i < kPositions; ++i) {
            const auto lat = static_cast<int32_t>(rng.Next() * 12000000) - 6000000;
            const auto lon = static_cast<int32_t>(rng.Next() * 36000000) - 18000000;
            f->uniform.push_back({lon, lat});
        }
        for (int i = 0; i < kPositions; ++i) {
            const int z = 10 + 40 * static_cast<int>(rng.Next() * 10);
            const double lat = -57.0 + 6.0 * (z / kGrid);
            const double lon = -171.0 + 18.0 * (z % kGrid);
            const auto latUnits = static_cast<int32_t>(std::floor((lat - 4.0 + 8.0 * rng.Next()) * 1e5));
            const auto lonUnits = static_cast<int32_t>(std::floor((lon - 12.0 + 24.0 * rng.Next()) * 1e5));
            f->largest.push_back({lonUnits, latUnits});
        }
        const std::string file = CTimeZoneFileWriter::Build(zones);
        f->fileBytes = file.size();
        if (!CTimeZoneFileWriter::Write(f->root + "/zones.dat", file))
            std::abort();
        f->zones = std::move(zones);
        g_fixture = f;
        return f;
    }();
    return *fixture;
}

void Lookups(benchmark::State& state, const std::vector<Position>& positions)
{
    Fixture& data = Data();
    CTimeZoneDatabase db;
    if (db.Open(u"\\zones.dat") != 0)
        std::abort();
    size_t next = 0;
    int answered = 0;
    const int64_t allocationsBefore = cvnBenchAllocations();
    for (auto _ : state) {
        const Position& p = positions[next];
        next = next + 1 == positions.size() ? 0 : next + 1;
        float offset = 0.0f;
        db.SetPosition(p.longitude, p.latitude);
        answered += db.GetUtcOffset(offset);
        benchmark::DoNotOptimize(offset);
    }
    const int64_t allocations = cvnBenchAllocations() - allocationsBefore;
    if (answered != static_cast<int>(state.iterations()))
        state.SkipWithError("a lookup did not answer");
    state.counters["lookups/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs/lookup"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["largest_ring_bytes"] = static_cast<double>(data.largestRingBytes);
    state.counters["file_bytes"] = static_cast<double>(data.fileBytes);
}

void BM_TimeZoneLookupUniform(benchmark::State& state)
{
    Lookups(state, Data().uniform);
}
BENCHMARK(BM_TimeZoneLookupUniform);

void BM_TimeZoneLookupLargestRings(benchmark::State& state)
{
    Lookups(state, Data().largest);
}
BENCHMARK(BM_TimeZoneLookupLargestRings);

// The same zones as GEOS polygons (x longitude, y latitude), with their boxes and preparations.
struct GeosZones {
    struct Box {
        float minLat, maxLat, minLon, maxLon;
    };
    GEOSContextHandle_t context = GEOS_init_r();
    std::vector<GEOSGeometry*> polygons;
    std::vector<const GEOSPreparedGeometry*> prepared;
    std::vector<Box> boxes;

    GeosZones()
    {
        for (const TimeZoneRecord& zone : Data().zones) {
            const auto n = static_cast<unsigned>(zone.ring.size());
            GEOSCoordSequence* ring = GEOSCoordSeq_create_r(context, n + 1, 2);
            Box box{zone.ring[0].latitude, zone.ring[0].latitude, zone.ring[0].longitude, zone.ring[0].longitude};
            for (unsigned k = 0; k <= n; ++k) {
                const TimeZonePoint& p = zone.ring[k % n];
                GEOSCoordSeq_setXY_r(context, ring, k, p.longitude, p.latitude);
                box = {std::min(box.minLat, p.latitude), std::max(box.maxLat, p.latitude),
                       std::min(box.minLon, p.longitude), std::max(box.maxLon, p.longitude)};
            }
            GEOSGeometry* polygon =
                GEOSGeom_createPolygon_r(context, GEOSGeom_createLinearRing_r(context, ring), nullptr, 0);
            polygons.push_back(polygon);
            prepared.push_back(GEOSPrepare_r(context, polygon));
            boxes.push_back(box);
        }
    }
};

GeosZones& Geos()
{
    static GeosZones* zones = new GeosZones;
    return *zones;
}

void GeosLookups(benchmark::State& state, const std::vector<Position>& positions, bool prepared)
{
    GeosZones& geos = Geos();
    struct Query {
        GEOSGeometry* point;
        float lat, lon;
    };
    std::vector<Query> queries;
    for (const Position& p : positions) {
        const auto lat = static_cast<float>(p.latitude / 1e5);
        const auto lon = static_cast<float>(p.longitude / 1e5);
        queries.push_back({GEOSGeom_createPointFromXY_r(geos.context, lon, lat), lat, lon});
    }
    size_t next = 0;
    int found = 0;
    for (auto _ : state) {
        const Query& q = queries[next];
        next = next + 1 == queries.size() ? 0 : next + 1;
        int zone = -1;
        for (size_t i = 0; i < geos.boxes.size(); ++i) {
            const GeosZones::Box& b = geos.boxes[i];
            if (b.minLat <= q.lat && q.lat <= b.maxLat && b.minLon <= q.lon && q.lon <= b.maxLon) {
                const char in = prepared ? GEOSPreparedContains_r(geos.context, geos.prepared[i], q.point)
                                         : GEOSContains_r(geos.context, geos.polygons[i], q.point);
                if (in == 1 && zone < 0)
                    zone = static_cast<int>(i);
            }
        }
        found += zone >= 0;
        benchmark::DoNotOptimize(zone);
    }
    for (const Query& q : queries)
        GEOSGeom_destroy_r(geos.context, q.point);
    state.counters["lookups/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["in_a_zone"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// Plain contains builds the ring's graph on every call: about a second a lookup on the largest
// rings, so few iterations.
void BM_GeosContainsUniform(benchmark::State& state) { GeosLookups(state, Data().uniform, false); }
BENCHMARK(BM_GeosContainsUniform)->Iterations(40);
void BM_GeosContainsLargestRings(benchmark::State& state) { GeosLookups(state, Data().largest, false); }
BENCHMARK(BM_GeosContainsLargestRings)->Iterations(3);
void BM_GeosPreparedUniform(benchmark::State& state) { GeosLookups(state, Data().uniform, true); }
BENCHMARK(BM_GeosPreparedUniform);
void BM_GeosPreparedLargestRings(benchmark::State& state) { GeosLookups(state, Data().largest, true); }
BENCHMARK(BM_GeosPreparedLargestRings);

// The time ratios against GEOS in this run (plain contains over ours, ours over prepared), then each set's lookups per second against
// Shapely's stored figures.
class ShapelyRatioReporter : public cvnBenchRatioReporter {
public:
    ShapelyRatioReporter()
        : cvnBenchRatioReporter({{"whole grid: GEOS contains / ours", "BM_GeosContainsUniform", "BM_TimeZoneLookupUniform"},
                                 {"whole grid: ours / GEOS prepared contains", "BM_TimeZoneLookupUniform",
                                  "BM_GeosPreparedUniform"},
                                 {"50,000-point rings: GEOS contains / ours", "BM_GeosContainsLargestRings",
                                  "BM_TimeZoneLookupLargestRings"},
                                 {"50,000-point rings: ours / GEOS prepared contains", "BM_TimeZoneLookupLargestRings",
                                  "BM_GeosPreparedLargestRings"}})
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const double ns = run.GetAdjustedRealTime();
            if (ns > 0 && cvnBenchIsFigureRun(run))
                m_rates[run.run_name.str()] = 1e9 / ns;
        }
        cvnBenchRatioReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        cvnBenchRatioReporter::Finalize();
        struct Line {
            const char* set;
            const char* name;
            double shapely, prepared;
        };
        const Line lines[] = {{"whole grid", "BM_TimeZoneLookupUniform", kShapelyUniform, kShapelyPreparedUniform},
                              {"50,000-point rings", "BM_TimeZoneLookupLargestRings", kShapelyLargestRings,
                               kShapelyPreparedLargestRings}};
        for (const Line& line : lines) {
            const auto it = m_rates.find(line.name);
            if (it == m_rates.end())
                continue;
            std::printf("%s: %.0f lookups/s; Shapely contains %.0f (ratio %.2f), prepared %.0f (ratio %.2f)\n",
                        line.set, it->second, line.shapely, it->second / line.shapely, line.prepared,
                        it->second / line.prepared);
        }
    }

private:
    std::map<std::string, double> m_rates;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    ShapelyRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_fixture != nullptr)
        std::filesystem::remove_all(g_fixture->root);
    return 0;
}
