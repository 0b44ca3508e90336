// The time-zone lookup: lookups per second on 400 zones with rings of 100 to 50,000 points,
// against Shapely on the same rings (figures stored by time_zone_shapely.py, which makes the
// same zones and positions with the same generator; keep the two in step).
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

// Prints, after the table, each set's lookups per second against Shapely's.
class ShapelyRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const double ns = run.GetAdjustedRealTime();
            if (ns > 0 && cvnBenchIsFigureRun(run))
                m_rates[run.run_name.str()] = 1e9 / ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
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
