// ns per call of the fixed-point segment distance against the degree metric's, of the vector
// polar against std::atan2 with std::hypot, and of the nearest point over polylines of 2 to
// 2000 vertices. The ratios are printed after the table.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"

#include "CCoordSystem.h"
#include "GeoFixedMetric.h"
#include "GeoMetric.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t kCases = 1024;   // inputs cycled through, so no call sees the same values twice in a row
constexpr CCoordScale kScale{{1e-5, 1e-5}, {0.0, 0.0}};

struct Inputs {
    std::vector<GeoMapPoint> p, a, b;
    std::vector<GeoPoint> pd, ad, bd;
    std::vector<int32_t> dx, dy;

    Inputs()
    {
        std::mt19937 rng(3);
        std::uniform_int_distribution<int32_t> x(800000, 900000), y(4500000, 4600000);
        std::uniform_int_distribution<int32_t> d(-2000000, 2000000);
        for (size_t i = 0; i < kCases; ++i) {
            p.push_back({x(rng), y(rng)});
            a.push_back({x(rng), y(rng)});
            b.push_back({x(rng), y(rng)});
            pd.push_back(CCoordSystem::ToDegrees(kScale, p.back()));
            ad.push_back(CCoordSystem::ToDegrees(kScale, a.back()));
            bd.push_back(CCoordSystem::ToDegrees(kScale, b.back()));
            dx.push_back(d(rng));
            dy.push_back(d(rng));
        }
    }
};

const Inputs& In()
{
    static const Inputs inputs;
    return inputs;
}

void BM_SegmentDistanceFixed(benchmark::State& state)
{
    const Inputs& in = In();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GeoSegmentDistanceFixed(in.p[i], in.a[i], in.b[i], 2896));
        i = (i + 1) % kCases;
    }
}
BENCHMARK(BM_SegmentDistanceFixed);

void BM_SegmentDistanceDegrees(benchmark::State& state)
{
    const Inputs& in = In();
    CCoordSystem cs(0.5, &kScale);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GeomDistancePointToSegment(cs, in.pd[i], in.ad[i], in.bd[i]));
        i = (i + 1) % kCases;
    }
}
BENCHMARK(BM_SegmentDistanceDegrees);

void BM_VectorPolar(benchmark::State& state)
{
    const Inputs& in = In();
    size_t i = 0;
    for (auto _ : state) {
        uint32_t length = 0;
        uint32_t bearing = 0;
        GeoVectorPolar(in.dx[i], in.dy[i], 2896, &length, &bearing);
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(bearing);
        i = (i + 1) % kCases;
    }
}
BENCHMARK(BM_VectorPolar);

void BM_Atan2Hypot(benchmark::State& state)
{
    const Inputs& in = In();
    size_t i = 0;
    for (auto _ : state) {
        const double x = in.dx[i] * (2896.0 / 4096);
        const double y = in.dy[i];
        benchmark::DoNotOptimize(std::atan2(x, y));
        benchmark::DoNotOptimize(std::hypot(x, y));
        i = (i + 1) % kCases;
    }
}
BENCHMARK(BM_Atan2Hypot);

void BM_NearestOnPolylineFast(benchmark::State& state)
{
    const auto n = static_cast<uint32_t>(state.range(0));
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> step(-300, 300);
    std::vector<GeoMapPoint> line{{850000, 4550000}};
    for (uint32_t i = 1; i < n; ++i)
        line.push_back({line.back().x + 200 + step(rng), line.back().y + step(rng)});
    CCoordSystem cs(0.5, &kScale);
    const Inputs& in = In();
    size_t i = 0;
    for (auto _ : state) {
        uint32_t segment = 0;
        GeoPoint nearest{};
        benchmark::DoNotOptimize(GeoNearestOnPolylineFast(cs, line.data(), n, in.p[i], &segment, &nearest, kScale));
        i = (i + 1) % kCases;
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_NearestOnPolylineFast)->RangeMultiplier(10)->Range(2, 2000)->Complexity(benchmark::oN);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (cvnBenchIsFigureRun(run))
                m_ns[run.run_name.str()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        Ratio("BM_SegmentDistanceFixed", "BM_SegmentDistanceDegrees");
        Ratio("BM_VectorPolar", "BM_Atan2Hypot");
    }

private:
    void Ratio(const std::string& ours, const std::string& theirs)
    {
        const auto a = m_ns.find(ours);
        const auto b = m_ns.find(theirs);
        if (a != m_ns.end() && b != m_ns.end() && b->second > 0)
            std::printf("%s / %s: %.2f (%.1f ns against %.1f ns)\n", ours.c_str(), theirs.c_str(),
                        a->second / b->second, a->second, b->second);
    }
    std::map<std::string, double> m_ns;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
