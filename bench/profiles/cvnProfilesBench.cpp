// Profile rebuilds against a bare maximum per column over the same source points.
#include "CElevationRetriever.h"
#include "CRouteVerticalProfile.h"
#include "CTrackVerticalProfile.h"
#include "IElevationSource.h"
#include "UgdsApi.h"
#include "cvnBenchRatios.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kPoints = 50000;
constexpr int kWidth = 240;

QVector<TrackPoint> LongTrack()
{
    QVector<TrackPoint> points;
    points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        TrackPoint p;
        UgdsStorePoint_t store;
        p.lat = UgdsApi::LatToStoreUnits(store, 46.0 + i * 0.00005);
        p.lon = UgdsApi::LonToStoreUnits(store, 7.0 + i * 0.00003);
        p.time = static_cast<uint32_t>(i * 3);
        const double metres = 1000.0 + 400.0 * std::sin(i * 0.001) + 20.0 * std::sin(i * 0.05);
        p.flags = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(metres * 256.0)) << 8);
        points.append(p);
    }
    return points;
}

CTrackVerticalProfile& Profile()
{
    static CTrackVerticalProfile profile(LongTrack());
    profile.SetGraphSize(QSize(kWidth, 120));
    return profile;
}

void BM_ShowAll(benchmark::State& state)
{
    CTrackVerticalProfile& p = Profile();
    for (auto _ : state) {
        p.ShowAll();
        benchmark::DoNotOptimize(p.GetPolylines());
    }
}

void BM_ZoomIn(benchmark::State& state)
{
    CTrackVerticalProfile& p = Profile();
    for (auto _ : state) {
        state.PauseTiming();
        p.ShowAll();
        p.SetMarkStart(60);
        p.SetMarkEnd(180);
        state.ResumeTiming();
        p.ZoomIn();
        benchmark::DoNotOptimize(p.GetPolylines());
    }
}

void BM_PanTo(benchmark::State& state)
{
    CTrackVerticalProfile& p = Profile();
    p.ShowAll();
    p.SetMarkStart(60);
    p.SetMarkEnd(180);
    p.ZoomIn();
    int step = 10;
    for (auto _ : state) {
        p.PanTo(p.GetVisibleStart() + step);
        step = -step;
        benchmark::DoNotOptimize(p.GetPolylines());
    }
}

// The baseline: one pass over every point, keeping the largest elevation of each column.
void BM_PlainColumnMaximum(benchmark::State& state)
{
    const CTrackElevationSeries* s = Profile().TrackSeries();
    std::vector<double> columns(kWidth + 1);
    for (auto _ : state) {
        std::fill(columns.begin(), columns.end(), -1e9);
        const double perColumn = s->LastX() / kWidth;
        for (int i = 0; i < s->GetCount(); ++i) {
            const int c = static_cast<int>(s->GetX(i) / perColumn);
            columns[static_cast<size_t>(c)] = std::max(columns[static_cast<size_t>(c)], s->GetY(i));
        }
        benchmark::DoNotOptimize(columns.data());
    }
}

class FlatSource : public IElevationSource {
public:
    uint16_t GetLevelCount() override { return 1; }
    int GetLevelInfo(int32_t, CElevationLevelInfo*) override { return 0; }
    uint32_t GetElevations(const double* points, int32_t count, int16_t* out) override
    {
        for (int32_t i = 0; i < count; ++i)
            out[i] = static_cast<int16_t>(500 + points[2 * i] * 10.0);
        return kElevationsFilled;
    }
    double GetElevationValue(const double*) override { return 0.0; }
    IElevationProfile* CreateProfile() override { return nullptr; }
};

void BM_Route90KmResampling(benchmark::State& state)
{
    // 90 km east-west in nine legs of 10 km (planar measure).
    QVector<RoutePoint> points;
    for (int i = 0; i <= 9; ++i) {
        RoutePoint p;
        UgdsStorePoint_t store;
        p.lat = UgdsApi::LatToStoreUnits(store, 46.0);
        p.lon = UgdsApi::LonToStoreUnits(store, 7.0 + i * 10000.0 / 111120.0);
        points.append(p);
    }
    CElevationRetriever retriever(nullptr, []() { return std::make_unique<FlatSource>(); });
    for (auto _ : state) {
        CRouteVerticalProfile profile(points, &retriever);
        benchmark::DoNotOptimize(profile.RouteSeries()->GetCount());
    }
}

BENCHMARK(BM_ShowAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZoomIn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanTo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainColumnMaximum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Route90KmResampling)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"ShowAll / plain maximum", "BM_ShowAll", "BM_PlainColumnMaximum"},
                                       {"ZoomIn / plain maximum", "BM_ZoomIn", "BM_PlainColumnMaximum"},
                                       {"PanTo / plain maximum", "BM_PanTo", "BM_PlainColumnMaximum"}});
}
