// A tide table of 16 days at Boston: the station's high and low water of each day with
// sunrise, sunset, moonrise (with the moon's phase) and moonset, sorted by time of day, and the
// texts of every row, as the tide table screen asks for them after a new date. The peer does
// the same the plain way with libnova: its sun and moon rise and set times and the moon's
// phase for each day, the same events, a sort and the row texts. Prints the ratio of the
// peer's time to ours (libnova's lunar theory is far the costlier). Not run by the tests.
#include "CTideTableData.h"
#include "FakeUnitFormatter.h"
#include "TideStationLink.h"
#include "cvnHost.h"

#include "cvnBenchRatios.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>

#include <benchmark/benchmark.h>
#include <libnova/julian_day.h>
#include <libnova/lunar.h>
#include <libnova/solar.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The place search's object type stays opaque here: the link recognises the holder by address.
struct StationKey {
    int unused = 0;
};

namespace {

constexpr double kLongitude = -71.05;
constexpr double kLatitude = 42.355;
constexpr int kDays = ITideCurrTableData::kDayCount;

// Two high and two low waters a day, drifting by 50 minutes a day as the tide does.
class Tides : public ITideStationEvents {
public:
    void GetEvents(const cvnHost::SystemTime& date, std::vector<TideEvent>& lows, std::vector<TideEvent>& highs) override
    {
        const int drift = (date.day * 50) % 720;
        lows = {{0.1, drift % 1440}, {0.2, (drift + 745) % 1440}};
        highs = {{3.1, (drift + 372) % 1440}, {3.0, (drift + 1117) % 1440}};
    }
};

class Link : public ITideStationLink {
public:
    Link()
    {
        info.name = QStringLiteral("Boston");
        info.longitude = kLongitude;
        info.latitude = kLatitude;
        info.tides = std::make_shared<Tides>();
        SetTideStationLink(this);
    }
    ~Link() override { SetTideStationLink(nullptr); }
    bool GetStationInfo(const ns_PlaceSearch::ISearchableMapObject_Ptr& station, TideCurrentStationInfo& out) override
    {
        if (station.get() != object.get())
            return false;
        out = info;
        return true;
    }
    TideCurrentStationInfo info;
    ns_PlaceSearch::ISearchableMapObject_Ptr object{
        reinterpret_cast<ns_PlaceSearch::ISearchableMapObject*>(new StationKey),
        [](ns_PlaceSearch::ISearchableMapObject* key) { delete reinterpret_cast<StationKey*>(key); }};
};

cvnHost::SystemTime Date(int year, int month, int day)
{
    cvnHost::SystemTime t;
    t.year = static_cast<uint16_t>(year);
    t.month = static_cast<uint16_t>(month);
    t.day = static_cast<uint16_t>(day);
    t.dayOfWeek = static_cast<uint16_t>(QDate(year, month, day).dayOfWeek() % 7);
    return t;
}

// An empty device root: no zone file, so the table stays in the formatter's time.
struct Root {
    Root()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnTideTableBench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path = pattern;
        cvnHost::SetDeviceRoot(path);
    }
    ~Root() { std::filesystem::remove_all(path); }
    std::string path;
};

void BM_TideTable(benchmark::State& state)
{
    Root root;
    FakeUnitFormatter formatter;
    Link link;
    CTideTableData table;
    if (!table.SetStation(link.object)) {
        state.SkipWithError("the station has no tides");
        return;
    }
    int day = 0;
    int rows = 0;
    for (auto _ : state) {
        const cvnHost::SystemTime date = Date(2026, 5, 1 + day);
        day = (day + 1) % 28;
        table.SetDate(date);
        rows = 0;
        for (int i = 0; i < kDays; ++i) {
            TideCurrDayRows out;
            rows += table.GetDayRows(i, date, out);
            benchmark::DoNotOptimize(out.rows.data());
        }
    }
    state.counters["rows"] = rows;
}

struct PlainRow {
    int type;
    double minutes;
    double value;
};

QString Clock(double minutes)
{
    const int m = static_cast<int>(minutes);
    return QString::asprintf("%02d:%02d", m / 60, m % 60);
}

void BM_LibnovaPlainTable(benchmark::State& state)
{
    Tides tides;
    ln_lnlat_posn observer{kLongitude, kLatitude};
    int day = 0;
    int rows = 0;
    const auto minutesOf = [](double jd, double midnight) { return (jd - midnight) * 1440.0; };
    for (auto _ : state) {
        const QDate first = QDate(2026, 5, 1 + day).addDays(ITideCurrTableData::kFirstDayOffset);
        day = (day + 1) % 28;
        rows = 0;
        for (int i = 0; i < kDays; ++i) {
            const QDate d = first.addDays(i);
            ln_date date{d.year(), d.month(), d.day(), 0, 0, 0.0};
            const double midnight = ln_get_julian_day(&date);
            std::vector<PlainRow> list;
            std::vector<TideEvent> lows, highs;
            tides.GetEvents(Date(d.year(), d.month(), d.day()), lows, highs);
            for (const TideEvent& e : lows)
                list.push_back({TideCurrRow::kLow, static_cast<double>(e.time), e.height});
            for (const TideEvent& e : highs)
                list.push_back({TideCurrRow::kHigh, static_cast<double>(e.time), e.height});
            ln_rst_time sun{}, moon{};
            const double phase = ln_get_lunar_phase(midnight + 0.5);
            if (ln_get_solar_rst(midnight, &observer, &sun) == 0) {
                list.push_back({TideCurrRow::kSunrise, minutesOf(sun.rise, midnight), 0.0});
                list.push_back({TideCurrRow::kSunset, minutesOf(sun.set, midnight), 0.0});
            }
            if (ln_get_lunar_rst(midnight, &observer, &moon) == 0) {
                list.push_back({TideCurrRow::kMoonrise, minutesOf(moon.rise, midnight), phase});
                list.push_back({TideCurrRow::kMoonset, minutesOf(moon.set, midnight), phase});
            }
            std::sort(list.begin(), list.end(), [](const PlainRow& a, const PlainRow& b) { return a.minutes < b.minutes; });
            QList<TideCurrRowText> texts;
            for (const PlainRow& row : list) {
                TideCurrRowText text;
                text.type = row.type;
                text.time = Clock(std::clamp(row.minutes, 0.0, 1439.0));
                text.value = QString::number(row.value, 'f', 1);
                texts.append(text);
            }
            rows += static_cast<int>(std::min<size_t>(list.size(), CTideTableData::kDaySize));
            benchmark::DoNotOptimize(texts.data());
        }
    }
    state.counters["rows"] = rows;
}

BENCHMARK(BM_TideTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibnovaPlainTable)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"16-day tide table: libnova plain loop / ours", "BM_LibnovaPlainTable",
                                        "BM_TideTable"}});
}
