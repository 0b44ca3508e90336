// The place list's two row formatters over one page of 16 map places: the full one (name, icon,
// distance, elevation and compass point from each place's position information) against the
// fast one the list uses while it scrolls (name and icon). The list formats its rows again at
// every position tick, so this is that tick's cost. Each place keeps its position information,
// as the list's result proxies do; it is made once against a fixed search location by the real
// position provider (geodesic distance and bearing) with a unit formatter in default units.
// Prints the ratio full / fast.
#include "CCurrentPositionProvider.h"
#include "CPositionInfo.h"
#include "IUnitFormatter.h"
// The flow header holds its regions screen by QPointer over a forward declaration.
#include "POIRegionInfoScreen.h"
#include "POIListFlowMngr.h"
#include "POIListItemData.h"
#include "PlaceSearchObjects.h"
#include "UnitFormatter.h"

#include "cvnBenchPlaceRow.h"
#include "cvnBenchRatios.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QString>

#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

using namespace ns_PlaceSearch;

namespace {

constexpr int kRows = 16;
constexpr int kIconSize = 38;
// The fixed search location.
constexpr double kReferenceLatitude = 47.3769;
constexpr double kReferenceLongitude = 8.5417;
constexpr double kReferenceAltitude = 408.0;

// A map place with its name, icon and position information, nothing more.
class BenchMapRow : public cvnBenchMapObject {
public:
    BenchMapRow(QString name, QPixmap icon, double latitude, double longitude, double altitude,
                CCurrentPositionProvider* provider)
        : cvnBenchMapObject(std::move(name)), m_icon(std::move(icon)), m_latitude(latitude), m_longitude(longitude)
    {
        const GeoPosition reference{kReferenceLongitude, kReferenceLatitude, kReferenceAltitude};
        const GeoPosition object{longitude, latitude, altitude};
        m_position = CPositionInfo_Ptr::create(reference, object, provider);
    }
    QPixmap& GetIcon(QPixmap& out, int, int) override
    {
        out = m_icon;
        return out;
    }
    CPositionInfo_Ptr GetPositionInfo() override { return m_position; }
    double GetDistance() override { return m_position->Relation().distance; }
    double GetLatitude() override { return m_latitude; }
    double GetLongitude() override { return m_longitude; }

private:
    QPixmap m_icon;
    double m_latitude;
    double m_longitude;
    CPositionInfo_Ptr m_position;
};

// The process's unit formatter, the position provider and one page of places around the
// search location, 300 m to 24 km away in every direction.
struct Page {
    Page()
    {
        SetUnitFormatter(&formatter);
        QPixmap icon(kIconSize, kIconSize);
        icon.fill(Qt::darkGreen);
        for (int i = 0; i < kRows; ++i) {
            const double metres = 300.0 + 1500.0 * i;
            const double bearing = 2.0 * std::numbers::pi * ((i * 5) % kRows) / kRows;
            const double latitude = kReferenceLatitude + metres * std::cos(bearing) / 111320.0;
            const double longitude = kReferenceLongitude + metres * std::sin(bearing) /
                                                               (111320.0 * std::cos(kReferenceLatitude *
                                                                                    std::numbers::pi / 180.0));
            rows.push_back(ISearchableObject_Ptr(new BenchMapRow(QStringLiteral("Place %1").arg(i + 1), icon, latitude,
                                                                 longitude, 400.0 + 37.0 * i, &provider)));
        }
    }
    ~Page()
    {
        rows.clear();
        SetUnitFormatter(nullptr);
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    UnitFormatter formatter;
    CCurrentPositionProvider provider;
    std::vector<ISearchableObject_Ptr> rows;
};

// Formats the page once per iteration. With full set, every row must carry real texts.
void FillPage(benchmark::State& state, bool full)
{
    Page page;
    const IPOIListItemFormatter_Ptr formatter = MakePOIListFormatter(full, false);
    std::array<POIListItemData, kRows> items;
    for (auto _ : state) {
        for (int i = 0; i < kRows; ++i)
            formatter->Format(page.rows[i], items[i]);
        benchmark::DoNotOptimize(items.data());
        benchmark::ClobberMemory();
    }
    for (const POIListItemData& item : items) {
        if (item.name.isEmpty() || item.icon.isNull()) {
            state.SkipWithError("a row has no name or icon");
            return;
        }
        const bool texts = !item.distance.isEmpty() && item.distance != UnitFormatter::MissingText() &&
                           !item.elevation.isEmpty() && item.elevation != UnitFormatter::MissingText() &&
                           !item.directionText.isEmpty();
        if (full && !texts) {
            state.SkipWithError("the full formatter left a distance, elevation or direction text out");
            return;
        }
    }
    // What the last row shows, so a run tells the texts it paid for.
    const POIListItemData& last = items.back();
    state.SetLabel(QStringLiteral("%1 | %2 | %3 | %4")
                       .arg(last.name, last.distance, last.elevation, last.directionText)
                       .toStdString());
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_FullFormatter(benchmark::State& state) { FillPage(state, true); }
BENCHMARK(BM_FullFormatter)->Unit(benchmark::kMicrosecond);

void BM_FastFormatter(benchmark::State& state) { FillPage(state, false); }
BENCHMARK(BM_FastFormatter)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Pixmaps need a GUI application; no screen is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"POI rows, full / fast formatter", "BM_FullFormatter", "BM_FastFormatter"}});
}
