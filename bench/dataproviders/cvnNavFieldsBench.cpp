// The cost of one detailed-fix arrival at the navigation fields provider with all kinds
// connected. The area and perimeter kinds read the active track on every fix: the track
// double copies its points out (as the store's read does) and measures the polygon, so the
// ratio shows what those two kinds add at 10k and 50k points.
#include "CNavFieldsProvider.h"
#include "FakeUnitFormatter.h"
#include "NavFieldsServices.h"
#include "cvnBenchRatios.h"
#include "cvnCDataItem.h"

#include <QCoreApplication>
#include <QObject>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct TrackPoint {
    double latitude;
    double longitude;
};

class BenchServices : public INavFieldsServices {
public:
    bool HasActiveRoute() override { return true; }
    int ActiveRoutePointIndex(bool destination) override { return destination ? 1 : 0; }
    bool ActiveRoutePoint(int, NavRoutePoint& point) override
    {
        point.name = QStringLiteral("Summit");
        return true;
    }
    void ConnectRouteStatus(QObject*, const char*, bool) override {}
    QObject* RouteCalculationManager() override { return nullptr; }
    int ActiveTripStatus() override { return 0; }
    double MapElevation(double, double) override { return 1200.0; }
    bool ActiveTrackProperty(int property, double, double, QString& text) override
    {
        const std::vector<TrackPoint> read = track;  // the store hands out a copy of the object
        constexpr double kMetresPerDegree = 111320.0;
        const double cosLat = std::cos(read.front().latitude * std::numbers::pi / 180.0);
        double area = 0.0;
        double perimeter = 0.0;
        for (size_t i = 0; i < read.size(); ++i) {
            const TrackPoint& a = read[i];
            const TrackPoint& b = read[(i + 1) % read.size()];
            const double ax = a.longitude * kMetresPerDegree * cosLat, ay = a.latitude * kMetresPerDegree;
            const double bx = b.longitude * kMetresPerDegree * cosLat, by = b.latitude * kMetresPerDegree;
            area += ax * by - bx * ay;
            perimeter += std::hypot(bx - ax, by - ay);
        }
        text = QString::number(property == CNavFieldsProvider::kAreaProperty ? std::fabs(area) / 2.0 : perimeter, 'f', 1);
        return true;
    }
    void SunTimes(QString& sunrise, QString& sunset) override
    {
        sunrise = QStringLiteral("06:12");
        sunset = QStringLiteral("19:48");
    }
    void ConnectMapEngineField(QObject*, const char*, bool, bool) override {}
    float MagneticDeclination(float, float, float) override { return 1.5f; }
    cvnHost::SystemTime CurrentUtcTime() override { return now; }

    std::vector<TrackPoint> track;
    cvnHost::SystemTime now;
};

class Sink : public QObject {
    Q_OBJECT
public:
    int texts = 0;
    int numbers = 0;

public slots:
    void onText(QString, bool) { ++texts; }
    void onNumber(double) { ++numbers; }
};

void FixArrival(benchmark::State& state, bool trackKinds)
{
    FakeUnitFormatter formatter;
    BenchServices services;
    SetNavFieldsServices(&services);
    const int points = static_cast<int>(state.range(0));
    for (int i = 0; i < points; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / points;
        services.track.push_back({46.5 + 0.01 * std::sin(angle), 7.25 + 0.01 * std::cos(angle)});
    }
    CNavFieldsProvider* provider = CNavFieldsProvider::Instance();
    Sink sink;
    for (int kind = 0; kind < CNavFieldsProvider::kKinds; ++kind) {
        if (!trackKinds && (kind == 31 || kind == 32))
            continue;
        provider->ConnectField(kind, &sink, "1onText(QString, bool)");
        if (CNavFieldsProvider::Row(kind).numberSignal != nullptr)
            provider->ConnectFieldValue(kind, &sink, "1onNumber(double)");
    }
    auto* item = dynamic_cast<cvnCDataItem<cvnDetailedPVTData_t>*>(provider->FindData(CNavFieldsProvider::kDetailedFixId, 0));
    double latitude = 46.5;
    for (auto _ : state) {
        item->Lock();
        item->Record().pvt.position.status = 1;
        item->Record().pvt.position.latitude = latitude;
        item->Record().pvt.position.longitude = 7.25;
        item->Record().pvt.speed = 1.2f;
        item->Unlock();
        latitude += 1e-7;
        provider->OnDataArrived(static_cast<int>(CNavFieldsProvider::kDetailedFixId), 0);
    }
    benchmark::DoNotOptimize(sink.texts);
    provider->Release();
    SetNavFieldsServices(nullptr);
}

void BM_FixArrivalAllKinds(benchmark::State& state) { FixArrival(state, true); }
void BM_FixArrivalWithoutTrackKinds(benchmark::State& state) { FixArrival(state, false); }

BENCHMARK(BM_FixArrivalAllKinds)->Arg(10000)->Arg(50000);
BENCHMARK(BM_FixArrivalWithoutTrackKinds)->Arg(10000)->Arg(50000);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"all kinds / without 31 and 32, 10k points", "BM_FixArrivalAllKinds/10000",
                                        "BM_FixArrivalWithoutTrackKinds/10000"},
                                       {"all kinds / without 31 and 32, 50k points", "BM_FixArrivalAllKinds/50000",
                                        "BM_FixArrivalWithoutTrackKinds/50000"}});
}

#include "cvnNavFieldsBench.moc"
