// Tide and current profiles over sinusoidal predictors: the window and zone correction, the
// column times to the second, fillers, the now column, current turns and direction sectors.
#include "CNavCurProfileImpl.h"
#include "CNavTideProfileImpl.h"
#include "FakeUnitFormatter.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int kStepSeconds = 600;

// A predictor over whole 600 s steps: the value of a function of seconds since the start.
class SinePredictor : public IStationPredictor {
public:
    explicit SinePredictor(std::function<StationPrediction(double)> f) : m_f(std::move(f)) {}
    void Predict(const cvnHost::SystemTime& start, const cvnHost::SystemTime& end, int sampling,
                 std::vector<StationPrediction>& out) override
    {
        starts.push_back(start);
        samplings.push_back(sampling);
        const QDateTime a(QDate(start.year, start.month, start.day), QTime(start.hour, start.minute, start.second),
                          Qt::UTC);
        const QDateTime b(QDate(end.year, end.month, end.day), QTime(end.hour, end.minute, end.second), Qt::UTC);
        const qint64 n = a.secsTo(b) / kStepSeconds;
        for (qint64 i = 0; i < n; ++i)
            out.push_back(m_f(static_cast<double>(i * kStepSeconds)));
    }
    std::vector<cvnHost::SystemTime> starts;
    std::vector<int> samplings;

private:
    std::function<StationPrediction(double)> m_f;
};

class Feature : public INavMapFeature {
public:
    double GetLongitude() override { return 13.4; }
    double GetLatitude() override { return 52.5; }
};

class Station : public INavFeatureDetailedInfo {
public:
    std::shared_ptr<IStationPredictor> GetCurrentPredictor() override { return current; }
    std::shared_ptr<IStationPredictor> GetTidePredictor() override { return tide; }
    void GetMapFeature(std::shared_ptr<INavMapFeature>* out) override { *out = feature; }
    std::shared_ptr<IStationPredictor> current;
    std::shared_ptr<IStationPredictor> tide;
    std::shared_ptr<INavMapFeature> feature = std::make_shared<Feature>();
};

// The zone of the station: (offset with daylight saving, the shift) as zdump gives Berlin's:
// gmtoff 3600 before 2024-03-31 01:00 UT, 7200 (isdst=1) from then on.
int BerlinLookup(double, double, int& offset, int& dst, const cvnHost::SystemTime* date, bool summer)
{
    (void)date;
    offset = summer ? 120 : 60;
    dst = summer ? 60 : 0;
    return 1;
}

StationZoneLookup Zone(bool summer)
{
    return [summer](double lat, double lon, int& offset, int& dst, const cvnHost::SystemTime* date) {
        return BerlinLookup(lat, lon, offset, dst, date, summer);
    };
}

QDateTime Utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

std::shared_ptr<Station> TideStation(double periodHours = 12.42)
{
    auto station = std::make_shared<Station>();
    station->tide = std::make_shared<SinePredictor>([periodHours](double t) {
        return StationPrediction{1.5 * std::sin(2 * std::numbers::pi * t / (periodHours * 3600.0)), 0.0, 0.0};
    });
    return station;
}

}  // namespace

TEST(TideProfile, ColumnTimesAreExactToTheSecond)
{
    FakeUnitFormatter formatter;
    auto station = TideStation();
    CNavTideProfileImpl p(station, Zone(false));
    EXPECT_EQ(p.ZoneCorrection(), 60);
    QSignalSpy period(&p, &CNavStationProfile::sigTimePeriodChanged);
    p.SetDate(Utc(2024, 3, 10, 12, 34, 56));
    EXPECT_EQ(period.count(), 1);
    auto* predictor = static_cast<SinePredictor*>(station->tide.get());
    ASSERT_EQ(predictor->starts.size(), 1u);
    EXPECT_EQ(predictor->samplings[0], 100);
    EXPECT_EQ(predictor->starts[0].day, 3);
    ASSERT_EQ(p.StationSeries()->GetCount(), 14 * 24 * 6);
    p.SetGraphSize(QSize(240, 100));
    p.ShowAll();
    // Sample 0 is the window start in the station's time: 2024-03-03 13:34:56.
    struct Case {
        int column;
        int sample;
    };
    const int last = p.SamplesInUse() - 1;
    for (const Case& c : {Case{0, 0}, Case{last, 14 * 24 * 6 - 1}}) {
        cvnHost::SystemTime t;
        ASSERT_TRUE(p.GetColumnTime(c.column, &t));
        const QDateTime want = Utc(2024, 3, 3, 13, 34, 56).addSecs(static_cast<qint64>(c.sample) * kStepSeconds);
        EXPECT_EQ(t.day, want.date().day()) << c.column;
        EXPECT_EQ(t.hour, want.time().hour()) << c.column;
        EXPECT_EQ(t.minute, want.time().minute()) << c.column;
        EXPECT_EQ(t.second, want.time().second()) << c.column;
        EXPECT_EQ(p.GetCursorTime().second, want.time().second());
    }
    // Every column's time is the window start plus its steps, to the second; seconds since
    // 1970 held as float would be off by up to a minute.
    const double t0 = static_cast<double>(Utc(2024, 3, 3, 13, 34, 56).toSecsSinceEpoch());
    const double columnStep = (14.0 * 24 * 6 - 1) * kStepSeconds / 240.0;
    int exact = 0;
    for (int c = 1; c < last; ++c) {
        cvnHost::SystemTime t;
        ASSERT_TRUE(p.GetColumnTime(c, &t));
        const QDateTime got = Utc(t.year, t.month, t.day, t.hour, t.minute, t.second);
        const double want = t0 + c * columnStep;
        EXPECT_LE(std::fabs(static_cast<double>(got.toSecsSinceEpoch()) - want), 1.0) << c;
        ++exact;
    }
    EXPECT_GT(exact, 100);
    // The now column lies at the selected time, 13:34:56 on the requested day.
    EXPECT_EQ(p.GetDateTime(), Utc(2024, 3, 10, 13, 34, 56));
    const int now = p.GetNowColumn();
    ASSERT_GE(now, 0);
    const double selected = static_cast<double>(p.GetDateTime().toSecsSinceEpoch());
    const double step = p.GetSample(now + 1).x - p.GetSample(now).x;
    EXPECT_LE(std::fabs(p.StationSeries()->TimeOf(p.GetSample(now).x) - selected), step / 2 + 1);
    QString value;
    p.GetColumnValueText(&value, now);
    EXPECT_FALSE(value.isEmpty());
    EXPECT_NE(value, QStringLiteral("N/A"));
}

TEST(TideProfile, SelectedTimeKeepsTheRequestedDay)
{
    FakeUnitFormatter formatter;
    struct Case {
        bool summer;
        int deviceDst;
        QDateTime requested;
        int correction;
        QDateTime selected;
        int windowStartDay;
    };
    // Berlin in winter (60) and in summer (120 - 60), with the device's own shift added.
    const Case cases[] = {
        {false, 0, Utc(2024, 3, 10, 23, 30, 0), 60, Utc(2024, 3, 10, 0, 30, 0), 2},
        {false, 0, Utc(2024, 3, 10, 12, 0, 0), 60, Utc(2024, 3, 10, 13, 0, 0), 3},
        {true, 60, Utc(2024, 4, 10, 22, 30, 0), 120, Utc(2024, 4, 10, 0, 30, 0), 2},
        {true, 0, Utc(2024, 4, 10, 22, 30, 0), 60, Utc(2024, 4, 10, 23, 30, 0), 3},
    };
    for (const Case& c : cases) {
        formatter.daylightSavingAuto = c.deviceDst;
        auto station = TideStation();
        CNavTideProfileImpl p(station, Zone(c.summer));
        EXPECT_EQ(p.ZoneCorrection(), c.correction);
        p.SetDate(c.requested);
        EXPECT_EQ(p.GetDateTime(), c.selected) << c.requested.toString(Qt::ISODate).toStdString();
        auto* predictor = static_cast<SinePredictor*>(station->tide.get());
        ASSERT_EQ(predictor->starts.size(), 1u);
        EXPECT_EQ(predictor->starts[0].day, c.windowStartDay);
    }
    formatter.daylightSavingAuto = 0;
}

// The station screens show the selected moment in the middle: they give the start in seconds
// since 1970, the series keeps its times from its first sample.
TEST(TideProfile, ShowFromStartsAtTheGivenTime)
{
    FakeUnitFormatter formatter;
    CNavTideProfileImpl p(TideStation(), Zone(false));
    p.SetDate(Utc(2024, 3, 10, 12, 0, 0));
    p.SetGraphSize(QSize(200, 80));
    const double t = static_cast<double>(p.GetDateTime().toSecsSinceEpoch());
    p.ShowFrom(t - 100 * 180.0, 180.0);
    ASSERT_FALSE(p.GetPolylines().isEmpty());
    const int first = p.GetVisibleStart();
    ASSERT_GE(first, 0);
    ASSERT_GT(p.SamplesInUse(), first + 100);
    EXPECT_NEAR(p.StationSeries()->TimeOf(p.GetSample(first).x), t - 100 * 180.0, 1.0);
    EXPECT_NEAR(p.StationSeries()->TimeOf(p.GetSample(first + 100).x), t, 1.0);
}

TEST(TideProfile, FillersReadNotAvailable)
{
    FakeUnitFormatter formatter;
    CNavTideProfileImpl p(TideStation(), Zone(false));
    p.SetFillOutside(true);
    p.SetDate(Utc(2024, 3, 10, 12, 0, 0));
    p.SetGraphSize(QSize(100, 80));
    p.ShowAll();
    ASSERT_EQ(p.GetSample(0).kind, ProfileSample::kFillerBefore);
    QString date;
    QString time;
    EXPECT_TRUE(p.GetColumnDateTimeTexts(0, &date, &time));
    EXPECT_EQ(date, QStringLiteral("N/A"));
    EXPECT_EQ(time, QStringLiteral("N/A"));
    QString value;
    p.GetColumnValueText(&value, 0);
    EXPECT_EQ(value, QStringLiteral("N/A"));
    // Outside the columns: false and an empty value.
    EXPECT_FALSE(p.GetColumnDateTimeTexts(p.SamplesInUse(), &date, &time));
    p.GetColumnValueText(&value, -1);
    EXPECT_TRUE(value.isEmpty());
    // A visible column has real texts; falling and rising follow the curve.
    const int c = p.GetVisibleStart() + 10;
    EXPECT_TRUE(p.GetColumnDateTimeTexts(c, &date, &time));
    EXPECT_NE(time, QStringLiteral("N/A"));
    EXPECT_EQ(p.IsFalling(c), p.GetSample(c).y <= p.GetSample(c - 1).y);
    EXPECT_TRUE(p.IsFalling(0));
    EXPECT_TRUE(p.IsFalling(-3));
}

TEST(TideProfile, NoStationPredictorOrNanGivesNoCurve)
{
    FakeUnitFormatter formatter;
    CNavTideProfileImpl none(nullptr);
    none.SetDate(Utc(2024, 3, 10, 12, 0, 0));
    EXPECT_EQ(none.StationSeries(), nullptr);
    auto station = std::make_shared<Station>();
    CNavTideProfileImpl noPredictor(station, Zone(false));
    noPredictor.SetDate(Utc(2024, 3, 10, 12, 0, 0));
    EXPECT_EQ(noPredictor.StationSeries(), nullptr);
    station->tide = std::make_shared<SinePredictor>([](double t) {
        return StationPrediction{t > 86400 ? std::nan("") : 1.0, 0.0, 0.0};
    });
    CNavTideProfileImpl nan(station, Zone(false));
    QSignalSpy period(&nan, &CNavStationProfile::sigTimePeriodChanged);
    nan.SetDate(Utc(2024, 3, 10, 12, 0, 0));
    EXPECT_EQ(nan.StationSeries(), nullptr);
    EXPECT_EQ(period.count(), 0);
    cvnHost::SystemTime t;
    EXPECT_FALSE(nan.GetColumnTime(0, &t));
}

TEST(CurrentProfile, OneTurnPerSlackAndDirectionSectors)
{
    FakeUnitFormatter formatter;
    // A 48 h current: flood at 359.7 degrees, ebb at 180; slack while |sin| < 0.2.
    constexpr double period = 48 * 3600.0;
    auto station = std::make_shared<Station>();
    station->current = std::make_shared<SinePredictor>([](double t) {
        const double s = std::sin(2 * std::numbers::pi * t / period);
        const double knots = std::fabs(s) < 0.2 ? 0.0 : 2.0 * (std::fabs(s) - 0.2);
        return StationPrediction{knots, s >= 0 ? 359.7 : 180.0, 0.0};
    });
    CNavCurProfileImpl p(station, Zone(false));
    p.SetDate(Utc(2024, 3, 10, 12, 0, 0));
    ASSERT_NE(p.StationSeries(), nullptr);
    EXPECT_NEAR(p.StationSeries()->GetMaximum(), 2.0 * 0.8 * CStationSeries::kMetresPerSecondPerKnot, 1e-3);
    p.SetGraphSize(QSize(480, 100));
    p.ShowAll();
    const QVector<QPoint>& extrema = *p.GetExtrema();
    // Slack plateaus: runs of zero-speed columns.
    std::vector<std::pair<int, int>> slacks;
    for (int c = 0; c < p.SamplesInUse(); ++c) {
        if (p.GetSample(c).y != 0.0)
            continue;
        if (!slacks.empty() && slacks.back().second == c - 1)
            slacks.back().second = c;
        else
            slacks.push_back({c, c});
    }
    // Inner slacks only (the window's ends may cut one).
    int checked = 0;
    for (const auto& [first, last] : slacks) {
        if (first == 0 || last == p.SamplesInUse() - 1)
            continue;
        int found = 0;
        for (const QPoint& e : extrema)
            if (e.x() >= first && e.x() <= last + 1) {
                ++found;
                EXPECT_NEAR(e.x(), (first + last + 1) / 2.0, 1.5);
            }
        EXPECT_EQ(found, 1) << first << ".." << last;
        ++checked;
    }
    EXPECT_GE(checked, 12);  // 14 days of a 48 h current: two turns a cycle
    // Sectors of the directions.
    bool sawFlood = false;
    for (int c = 0; c < p.SamplesInUse(); ++c) {
        const float d = p.GetColumnDirection(c);
        if (d > 359.0f) {
            EXPECT_EQ(p.GetDirectionSector(c), 15);
            sawFlood = true;
        } else {
            EXPECT_EQ(p.GetDirectionSector(c), 8);
        }
    }
    EXPECT_TRUE(sawFlood);
    EXPECT_EQ(p.GetDirectionSector(-1), 0);
    EXPECT_EQ(p.GetColumnDirection(100000), 0.0f);
    QString value;
    p.GetColumnValueText(&value, 5);
    EXPECT_EQ(value, formatter.FormatSpeed(p.GetSample(5).y));
}

TEST(CurrentProfile, SectorTable)
{
    FakeUnitFormatter formatter;
    struct Case {
        double direction;
        int sector;
    };
    for (const Case& c : {Case{0.0, 0}, Case{22.4, 0}, Case{22.5, 0}, Case{23.0, 1}, Case{90.0, 4}, Case{359.7, 15},
                          Case{360.2, 0}, Case{-10.0, 15}}) {
        auto station = std::make_shared<Station>();
        station->current = std::make_shared<SinePredictor>([&c](double t) {
            return StationPrediction{std::sin(t / 40000.0), c.direction, 0.0};
        });
        CNavCurProfileImpl p(station, Zone(false));
        p.SetDate(Utc(2024, 3, 10, 12, 0, 0));
        p.SetGraphSize(QSize(50, 50));
        p.ShowAll();
        EXPECT_EQ(p.GetDirectionSector(3), c.sector) << c.direction;
    }
}
