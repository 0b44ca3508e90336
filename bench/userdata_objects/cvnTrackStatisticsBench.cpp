// The statistics of a 50 000-point track against a bare loop of the distance function over the
// same points, and the same statistics with map elevations over a fake elevation source whose
// every lookup takes a set time. Not run by the tests.
#include "IElevationSource.h"
#include "MapServiceLinks.h"
#include "TrackStatsAccumulator.h"
#include "UgdsApi.h"
#include "cvnGeodesy.h"
#include "DegreesToMicrodegrees.h"
#include "CoordinateConversions.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

constexpr int kPoints = 50000;

// A walk with speed changes, stops and a climb every now and then.
const std::vector<TrackPoint>& Track()
{
    static const std::vector<TrackPoint> points = [] {
        std::vector<TrackPoint> out;
        out.reserve(kPoints);
        double latitude = 46.5, longitude = 7.25;
        for (int i = 0; i < kPoints; ++i) {
            TrackPoint p;
            UgdsStorePoint_t units;
            latitude += (1.0 + (i % 7)) / 111120.0;
            longitude += std::sin(i * 0.01) / 80000.0;
            p.lat = UgdsApi::LatToStoreUnits(units, latitude);
            p.lon = UgdsApi::LonToStoreUnits(units, longitude);
            p.time = 1000000 + static_cast<uint32_t>(i);
            const double elevation = 500.0 + 50.0 * std::sin(i * 0.002);
            p.flags = (static_cast<int32_t>(elevation * 256.0) << 8) | (i % 5000 == 4999 ? 0x8 : 0);
            out.push_back(p);
        }
        return out;
    }();
    return points;
}

class SlowElevations final : public IElevationSource {
public:
    explicit SlowElevations(int latencyUs) : m_latencyUs(latencyUs) {}
    uint16_t GetLevelCount() override { return 1; }
    int GetLevelInfo(int32_t, CElevationLevelInfo*) override { return 0; }
    uint32_t GetElevations(const double* points, int32_t count, int16_t* elevations) override
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(m_latencyUs);
        while (std::chrono::steady_clock::now() < until) {
        }
        for (int32_t i = 0; i < count; ++i)
            elevations[i] = static_cast<int16_t>(400 + static_cast<int>(points[2 * i + 1] * 10) % 100);
        return kElevationsFilled;
    }
    double GetElevationValue(const double*) override { return 0.0; }
    IElevationProfile* CreateProfile() override { return nullptr; }

private:
    int m_latencyUs;
};

void BM_BareDistanceLoop(benchmark::State& state)
{
    const std::vector<TrackPoint>& points = Track();
    for (auto _ : state) {
        double sum = 0.0;
        cvnMicroDegPoint last{};
        for (size_t i = 0; i < points.size(); ++i) {
            const UgdsStorePoint_t raw{points[i].lon, points[i].lat};
            const cvnMicroDegPoint p{DegreesToMicrodegrees(RawLongitudeToDegrees(raw)),
                                     DegreesToMicrodegrees(RawLatitudeToDegrees(raw))};
            if (i != 0)
                sum += cvnGeoInverseMicroDeg(last, p, nullptr, nullptr, 0);
            last = p;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_Statistics(benchmark::State& state)
{
    const std::vector<TrackPoint>& points = Track();
    for (auto _ : state) {
        Tracks::TrackStatsAccumulator a(false);
        for (const TrackPoint& p : points)
            a.AddPoint(p);
        a.Finish();
        benchmark::DoNotOptimize(a.distance);
    }
}

// Argument: microseconds per map lookup.
void BM_StatisticsMapElevations(benchmark::State& state)
{
    const int latency = static_cast<int>(state.range(0));
    SetElevationSourceMaker([latency] { return std::make_unique<SlowElevations>(latency); });
    const std::vector<TrackPoint>& points = Track();
    int lookups = 0;
    for (auto _ : state) {
        Tracks::TrackStatsAccumulator a(true);
        for (const TrackPoint& p : points)
            a.AddPoint(p);
        a.Finish();
        lookups = a.Sampler().Lookups();
        benchmark::DoNotOptimize(a.vertical.ascent);
    }
    state.counters["lookups"] = lookups;
    SetElevationSourceMaker({});
}

BENCHMARK(BM_BareDistanceLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatisticsMapElevations)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
