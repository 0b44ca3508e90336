// The geofence alarm's Check once a second along a one-hour track at 5 m/s that winds through
// 200 areas of 50 to 250 m on a 6 km square at 47 degrees north, warnings at 100 m: the time
// per check, and the searches and exact distance tests it needs per hour. The map view is the
// tests' view of rectangles, so the figures are the alarm's own cost and how often it asks.
#include "CGeofenceAlarm.h"
#include "GeofenceTestView.h"
#include "cvnPVTData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using geofencetest::Area;
using geofencetest::kMetresPerDegree;
using geofencetest::Layer;
using geofencetest::TestView;
using geofencetest::ViewLog;

constexpr int kAreas = 200;
constexpr int kChecks = 3600;
constexpr double kSpeed = 5.0;     // m/s
constexpr double kSquare = 6000.0;  // metres
constexpr double kLatitude = 47.0;
constexpr double kLongitude = 8.0;
constexpr int16_t kType = 100;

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

double LongitudeScale() { return kMetresPerDegree * std::cos(kLatitude * std::numbers::pi / 180.0); }

std::vector<Layer> MakeLayers()
{
    Random random;
    std::vector<Layer> layers(1);
    layers[0].typeCodes = {kType};
    for (int i = 0; i < kAreas; ++i) {
        const double east = random.Next() * kSquare;
        const double north = random.Next() * kSquare;
        const double size = 50.0 + random.Next() * 200.0;
        Area area;
        area.feature.id[0] = static_cast<uint32_t>(i + 1);
        area.feature.typeCode = kType;
        area.west = kLongitude + east / LongitudeScale();
        area.east = kLongitude + (east + size) / LongitudeScale();
        area.south = kLatitude + north / kMetresPerDegree;
        area.north = kLatitude + (north + size) / kMetresPerDegree;
        layers[0].areas.push_back(area);
    }
    return layers;
}

// Rows 600 m apart across the square, back and forth: 18 km in the hour.
std::vector<cvnPVTData_t> MakeTrack()
{
    std::vector<cvnPVTData_t> track;
    double east = 0.0;
    double north = 300.0;
    double direction = 1.0;
    for (int i = 0; i < kChecks; ++i) {
        east += direction * kSpeed;
        if (east > kSquare || east < 0.0) {
            direction = -direction;
            east += 2.0 * direction * kSpeed;
            north += 600.0;
        }
        cvnPVTData_t p;
        p.fixType = 0;
        p.speed = static_cast<float>(kSpeed);
        p.position.latitude = kLatitude + north / kMetresPerDegree;
        p.position.longitude = kLongitude + east / LongitudeScale();
        track.push_back(p);
    }
    return track;
}

void BM_GeofenceCheckOneHour(benchmark::State& state)
{
    const std::vector<Layer> layers = MakeLayers();
    const std::vector<cvnPVTData_t> track = MakeTrack();
    ViewLog log;
    SetGeofenceMapViewOpener([&](CMapHandle*, const GeofenceViewParams&) {
        return std::make_unique<TestView>(layers, log);
    });
    static int token = 0;
    std::vector<cvnAlarmEvent_t> events;
    int64_t eventCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CGeofenceAlarm alarm;
        alarm.SetSettings(u"1|1,100,1,1,100");
        alarm.SetWarningEnabled(true);
        alarm.SetDbHandle(reinterpret_cast<CMapHandle*>(&token));
        log = ViewLog{};
        state.ResumeTiming();
        for (const cvnPVTData_t& p : track) {
            alarm.Check(p, events);
            eventCount += static_cast<int64_t>(events.size());
        }
        benchmark::DoNotOptimize(events.data());
    }
    SetGeofenceMapViewOpener(nullptr);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["check"] =
        benchmark::Counter(iterations * kChecks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["searches_per_hour"] = log.searches;
    state.counters["distance_tests_per_hour"] = log.hitTests;
    state.counters["events_per_hour"] = static_cast<double>(eventCount) / iterations;
}
BENCHMARK(BM_GeofenceCheckOneHour)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
