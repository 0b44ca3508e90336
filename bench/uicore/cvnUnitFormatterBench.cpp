// The coordinate texts of a 500-row list through the unit formatter, in UTM and in degrees,
// minutes and seconds, against QString::asprintf of numbers already converted: the ratio is what
// the grid conversion, the translated signs and the padding cost over bare printing.
#include "UnitFormatter.h"
#include "cvnBenchRatios.h"
#include "cvnCSettingValue.h"

#include <QString>

#include <cmath>
#include <vector>

namespace {

constexpr int kRows = 500;

struct Row {
    double latitude;
    double longitude;
};

std::vector<Row> Rows()
{
    std::vector<Row> rows;
    for (int i = 0; i < kRows; ++i)
        rows.push_back({45.0 + 0.001 * i, 9.0 + 0.0013 * i});
    return rows;
}

void UseSystem(UnitFormatter& f, int grid, const char16_t* zone)
{
    f.ApplySetting(UnitFormatter::kPrimarySystem, cvnCSettingValue(int32_t(grid)));
    f.ApplySetting(UnitFormatter::kPrimaryDatum, cvnCSettingValue(int32_t(0)));
    f.ApplySetting(UnitFormatter::kPrimaryZone, cvnCSettingValue(zone));
}

void FormatRows(benchmark::State& state, int grid, const char16_t* zone)
{
    UnitFormatter f;
    UseSystem(f, grid, zone);
    const std::vector<Row> rows = Rows();
    QString grid_name, datum, northing, easting, zoneText;
    int zoneIndex = -1;
    for (auto _ : state) {
        for (const Row& r : rows) {
            f.FormatCoordinates(r.latitude, r.longitude, grid_name, datum, northing, easting, zoneText, zoneIndex, true);
            benchmark::DoNotOptimize(northing.size() + easting.size());
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_FormatterUtm(benchmark::State& state) { FormatRows(state, kGridUtm, u""); }
void BM_FormatterDms(benchmark::State& state) { FormatRows(state, kGridLatLon, u"Degree/Minute/Second"); }

void BM_AsprintfUtm(benchmark::State& state)
{
    std::vector<std::pair<int, int>> values;
    for (int i = 0; i < kRows; ++i)
        values.push_back({515625 + i * 100, 5038516 + i * 111});
    for (auto _ : state) {
        for (const auto& v : values) {
            const QString northing = QString::asprintf("%08d", v.second);
            const QString easting = QString::asprintf("%08d", v.first);
            const QString zone = QString::asprintf("%d%c", 32, 'T');
            benchmark::DoNotOptimize(northing.size() + easting.size() + zone.size());
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_AsprintfDms(benchmark::State& state)
{
    const std::vector<Row> rows = Rows();
    for (auto _ : state) {
        for (const Row& r : rows) {
            QString texts[2];
            const double values[2] = {r.latitude, r.longitude};
            for (int axis = 0; axis < 2; ++axis) {
                const double a = std::fabs(values[axis]);
                const int degrees = static_cast<int>(a);
                const double minutes = (a - degrees) * 60.0;
                texts[axis] = QString::asprintf("%d\xC2\xB0%02d'%04.1f\" %c", degrees, static_cast<int>(minutes),
                                                (minutes - static_cast<int>(minutes)) * 60.0, axis == 0 ? 'N' : 'E');
            }
            benchmark::DoNotOptimize(texts[0].size() + texts[1].size());
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_FormatterUtm);
BENCHMARK(BM_AsprintfUtm);
BENCHMARK(BM_FormatterDms);
BENCHMARK(BM_AsprintfDms);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"UTM rows, formatter / asprintf", "BM_FormatterUtm", "BM_AsprintfUtm"},
                                       {"DMS rows, formatter / asprintf", "BM_FormatterDms", "BM_AsprintfDms"}});
}
